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
CopyChangedPixels(const uint32* from, size_t fromStride, uint32* to,
	size_t toStride, PixelRect rect)
{
	const size_t width = rect.IsEmpty() ? 0 : rect.Width();
	PixelRect changed;
	for (int32 y = rect.top; y < rect.bottom && width > 0; y++) {
		const uint32* source = from + y * fromStride + rect.left;
		uint32* target = to + y * toStride + rect.left;
		if (memcmp(source, target, width * sizeof(uint32)) == 0)
			continue;
		const size_t first = FirstDifference(source, target, width);
		const size_t end = EndOfDifference(source, target, width);
		memcpy(target + first, source + first, (end - first) * sizeof(uint32));
		changed = changed.Union(PixelRect{
			rect.left + (int32)first, y, rect.left + (int32)end, y + 1});
	}
	return changed;
}

PixelRect
Framebuffer::CopyRegion(const Framebuffer& source, PixelRect region)
{
	if (fWidth != source.fWidth || fHeight != source.fHeight) {
		Resize(source.fWidth, source.fHeight);
		region = Bounds();
	}
	region = region.Intersect(Bounds());
	for (int32 y = region.top; y < region.bottom; y++) {
		memcpy(Row(y) + region.left, source.Row(y) + region.left,
			(size_t)region.Width() * sizeof(uint32));
	}
	return region;
}

} // namespace BPrivate
