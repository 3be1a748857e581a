// The painter's integer rectangles: right and bottom are exclusive.
#ifndef _PIXEL_RECT_H
#define _PIXEL_RECT_H

#include <Point.h>
#include <Rect.h>

namespace BPrivate {

struct PixelRect {
	int32 left = 0;
	int32 top = 0;
	int32 right = 0; // exclusive
	int32 bottom = 0; // exclusive

	int32 Width() const { return right - left; }
	int32 Height() const { return bottom - top; }
	bool IsEmpty() const { return right <= left || bottom <= top; }
	PixelRect Intersect(const PixelRect& other) const;
	PixelRect Union(const PixelRect& other) const;
	bool operator==(const PixelRect& other) const = default;
};

// The display's scale: each Be pixel covers scale × scale pixels of the
// framebuffers and the screen. The factor the user's settings ask for, set
// by the display backend when it opens (before the first window is sized);
// 1 until then. Values outside 1..kMaxDisplayScale are clamped. A window
// too large for the screen at it has a smaller scale of its own: the
// conversions below take the window's.
const int32 kMaxDisplayScale = 4;
int32 DisplayScale();
void SetDisplayScale(int32 scale);

// The one place where a Be rectangle (float, edges included) becomes pixels:
// every Be pixel whose centre lies within it, so BRect(15, 15, 30, 30) gives
// the 16 × 16 Be pixels 15..30; at scale s the Be pixels l..r cover the
// pixels l·s to (r+1)·s − 1. An invalid rectangle gives an empty one.
PixelRect ToPixelRect(BRect rect, int32 scale = DisplayScale());
// Back again: the Be rectangle of the Be pixels these pixels belong to.
BRect ToBeRect(PixelRect pixels, int32 scale = DisplayScale());

// The way back, for input: the Be point of the pixel at `pixel`,
// floor(x / s) in each direction.
BPoint ToBePoint(BPoint pixel, int32 scale = DisplayScale());

} // namespace BPrivate

#endif
