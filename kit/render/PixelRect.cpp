#include "PixelRect.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace BPrivate {

namespace {

std::atomic<int32> sDisplayScale = 1;

// The pixel whose centre is nearest to the coordinate (halves go right).
// Truncated and stepped down below zero, which is floor() without the call
// that the library makes of it: every rectangle drawn passes here.
int32
PixelOf(float coordinate)
{
	const float shifted = coordinate + 0.5f;
	const int32 truncated = (int32)shifted;
	return truncated - (shifted < (float)truncated ? 1 : 0);
}

} // namespace

int32
DisplayScale()
{
	return sDisplayScale.load(std::memory_order_relaxed);
}

void
SetDisplayScale(int32 scale)
{
	sDisplayScale.store(std::clamp<int32>(scale, 1, kMaxDisplayScale),
		std::memory_order_relaxed);
}

PixelRect
ToPixelRect(BRect rect, int32 s)
{
	if (!rect.IsValid())
		return PixelRect{};
	return PixelRect{PixelOf(rect.left) * s, PixelOf(rect.top) * s,
		(PixelOf(rect.right) + 1) * s, (PixelOf(rect.bottom) + 1) * s};
}

BPoint
ToBePoint(BPoint pixel, int32 scale)
{
	const float s = (float)scale;
	return BPoint(std::floor(pixel.x / s), std::floor(pixel.y / s));
}

BRect
ToBeRect(PixelRect pixels, int32 scale)
{
	if (pixels.IsEmpty())
		return BRect();
	return BRect(ToBePoint(BPoint(pixels.left, pixels.top), scale),
		ToBePoint(BPoint(pixels.right - 1, pixels.bottom - 1), scale));
}

PixelRect
PixelRect::Intersect(const PixelRect& other) const
{
	PixelRect result{std::max(left, other.left), std::max(top, other.top),
		std::min(right, other.right), std::min(bottom, other.bottom)};
	// Disjoint inputs become the all-zero rectangle, so empty results compare equal.
	return result.IsEmpty() ? PixelRect{} : result;
}

PixelRect
PixelRect::Union(const PixelRect& other) const
{
	if (IsEmpty())
		return other;
	if (other.IsEmpty())
		return *this;
	return PixelRect{std::min(left, other.left), std::min(top, other.top),
		std::max(right, other.right), std::max(bottom, other.bottom)};
}

} // namespace BPrivate
