#include "Framebuffer.h"

#include <algorithm>
#include <cstring>

namespace BPrivate {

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
