// A window's 32-bit framebuffer: rows of 0xAARRGGBB pixels, top row first
// (the byte order of an X11 TrueColor ZPixmap on a little-endian machine).
#ifndef _FRAMEBUFFER_H
#define _FRAMEBUFFER_H

#include <GraphicsDefs.h>

#include "PixelRect.h"

#include <vector>

namespace BPrivate {

// Copies the pixels of `rect` in rows of `from` that differ from those in
// rows of `to` (strides in pixels); the smallest rectangle holding what
// changed.
PixelRect CopyChangedPixels(const uint32* from, size_t fromStride, uint32* to,
	size_t toStride, PixelRect rect);

class Framebuffer {
public:
	Framebuffer() = default;
	Framebuffer(int32 width, int32 height);

	void Resize(int32 width, int32 height);
	int32 Width() const { return fWidth; }
	int32 Height() const { return fHeight; }
	PixelRect Bounds() const { return PixelRect{0, 0, fWidth, fHeight}; }

	uint32* Row(int32 y) { return fPixels.data() + (size_t)y * fWidth; }
	const uint32* Row(int32 y) const
	{
		return fPixels.data() + (size_t)y * fWidth;
	}
	const uint32* Data() const { return fPixels.data(); }
	uint32 Pixel(int32 x, int32 y) const { return Row(y)[x]; }

	// Copies `region` of `source` into this buffer; a buffer of another
	// size first takes the source's size and all of it. Returns what was
	// copied.
	PixelRect CopyRegion(const Framebuffer& source, PixelRect region);

	static uint32 Pack(rgb_color color)
	{
		return 0xff000000u | (uint32)color.red << 16 | (uint32)color.green << 8
			| color.blue;
	}
	static rgb_color Unpack(uint32 pixel)
	{
		return make_color(pixel >> 16 & 0xff, pixel >> 8 & 0xff, pixel & 0xff);
	}

private:
	int32 fWidth = 0;
	int32 fHeight = 0;
	std::vector<uint32> fPixels;
};

} // namespace BPrivate

#endif
