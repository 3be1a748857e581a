// The painter's integer rectangles: right and bottom are exclusive.
#ifndef _PIXEL_RECT_H
#define _PIXEL_RECT_H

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

// The one place where a Be rectangle (float, edges included) becomes pixels:
// every pixel whose centre lies within it, so BRect(15, 15, 30, 30) gives
// the 16 × 16 pixels 15..30. An invalid rectangle gives an empty one.
PixelRect ToPixelRect(BRect rect);

} // namespace BPrivate

#endif
