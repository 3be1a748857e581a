#include "PixelRect.h"

#include <algorithm>
#include <cmath>

namespace BPrivate {

namespace {

// The pixel whose centre is nearest to the coordinate (halves go right).
int32
PixelOf(float coordinate)
{
	return (int32)std::floor(coordinate + 0.5f);
}

} // namespace

PixelRect
ToPixelRect(BRect rect)
{
	if (!rect.IsValid())
		return PixelRect{};
	return PixelRect{PixelOf(rect.left), PixelOf(rect.top),
		PixelOf(rect.right) + 1, PixelOf(rect.bottom) + 1};
}

PixelRect
PixelRect::Intersect(const PixelRect& other) const
{
	PixelRect result{std::max(left, other.left), std::max(top, other.top),
		std::min(right, other.right), std::min(bottom, other.bottom)};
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
