#include "Framebuffer.h"

#include <algorithm>
#include <cstring>

namespace BPrivate {

namespace {

// Pixels are compared a block at a time: memcmp is many times faster than
// a loop over single pixels.
constexpr size_t kBlock = 16;

// The first pixel of the `width` that differs (one must).
size_t
FirstDifference(const uint32* a, const uint32* b, size_t width)
{
	size_t x = 0;
	while (x + kBlock <= width && memcmp(a + x, b + x, kBlock * 4) == 0)
		x += kBlock;
	while (a[x] == b[x])
		x++;
	return x;
}

// One past the last pixel that differs (one must).
size_t
EndOfDifference(const uint32* a, const uint32* b, size_t width)
{
	size_t end = width;
	while (end >= kBlock
		&& memcmp(a + end - kBlock, b + end - kBlock, kBlock * 4) == 0)
		end -= kBlock;
	while (a[end - 1] == b[end - 1])
		end--;
	return end;
}

} // namespace

Framebuffer::Framebuffer(int32 width, int32 height)
{
	Resize(width, height);
}

void
Framebuffer::Resize(int32 width, int32 height)
{
	fWidth = std::max<int32>(width, 0);
	fHeight = std::max<int32>(height, 0);
	fPixels.assign((size_t)fWidth * fHeight, 0xff000000u);
}

PixelRect
Framebuffer::CopyChanges(const Framebuffer& source, PixelRect region)
{
	if (fWidth != source.fWidth || fHeight != source.fHeight) {
		fWidth = source.fWidth;
		fHeight = source.fHeight;
		fPixels = source.fPixels;
		return Bounds();
	}
	region = region.Intersect(Bounds());
	const size_t width = region.Width();
	PixelRect changed;
	for (int32 y = region.top; y < region.bottom; y++) {
		const uint32* from = source.Row(y) + region.left;
		uint32* to = Row(y) + region.left;
		if (memcmp(from, to, width * sizeof(uint32)) == 0)
			continue;
		const size_t first = FirstDifference(from, to, width);
		const size_t end = EndOfDifference(from, to, width);
		memcpy(to + first, from + first, (end - first) * sizeof(uint32));
		changed = changed.Union(PixelRect{
			region.left + (int32)first, y, region.left + (int32)end, y + 1});
	}
	return changed;
}

} // namespace BPrivate
