// What a window draws into: its framebuffer, the part of it changed since
// the last presentation, and the clip of the update being drawn.
#ifndef _WINDOW_PRIVATE_H
#define _WINDOW_PRIVATE_H

#include <Rect.h>

#include "Framebuffer.h"

namespace BPrivate {

struct WindowCanvas {
	Framebuffer buffer;
	PixelRect damage;
	// Valid while Draw() runs: drawing is clipped to it (window
	// coordinates).
	BRect updateClip;
};

}	// namespace BPrivate

#endif
