// The display's scale as the user's settings ask for it: ZORVEL_SCALE, else
// GDK_SCALE (whole numbers, clamped to 1..kMaxDisplayScale; anything else is
// ignored), else the X resource Xft.dpi (from 144 dpi 2, from 240 dpi 3),
// else 1.
#ifndef _SCALE_SETTING_H
#define _SCALE_SETTING_H

#include <SupportDefs.h>

#include "PixelRect.h"

typedef struct _XDisplay Display;

namespace BPrivate {

// Each argument may be NULL (not set).
int32 ChooseScale(
	const char* zorvelScale, const char* gdkScale, const char* xftDpi);
// The scale for `display` from the environment and its resources.
int32 ScaleForDisplay(Display* display);
// The part of the screen windows may take: the window manager's work area
// of the current desktop (_NET_WORKAREA, _NET_CURRENT_DESKTOP: the atoms),
// else the whole screen.
PixelRect WorkAreaOf(
	Display* display, unsigned long workArea, unsigned long currentDesktop);

} // namespace BPrivate

#endif
