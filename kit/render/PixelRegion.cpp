#include "PixelRegion.h"

#include <algorithm>

namespace BPrivate {

namespace {

bool
Contains(const PixelRect& outer, const PixelRect& inner)
{
	return inner.left >= outer.left && inner.top >= outer.top
		&& inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// `rect` without `hole`: up to four bands (above, below, left, right).
void
Subtract(const PixelRect& rect, const PixelRect& hole,
	std::vector<PixelRect>* pieces)
{
	const PixelRect cut = rect.Intersect(hole);
	if (cut.IsEmpty()) {
		pieces->push_back(rect);
		return;
	}
	const PixelRect bands[] = {{rect.left, rect.top, rect.right, cut.top},
		{rect.left, cut.bottom, rect.right, rect.bottom},
		{rect.left, cut.top, cut.left, cut.bottom},
		{cut.right, cut.top, rect.right, cut.bottom}};
	for (const PixelRect& band : bands) {
		if (!band.IsEmpty())
			pieces->push_back(band);
	}
}

// Two rectangles that together are exactly one: side by side with the same
// rows, or one above the other with the same columns.
bool
Joins(const PixelRect& a, const PixelRect& b, PixelRect* joined)
{
	const bool sameRows = a.top == b.top && a.bottom == b.bottom;
	const bool sameColumns = a.left == b.left && a.right == b.right;
	if ((sameRows && (a.right == b.left || b.right == a.left))
		|| (sameColumns && (a.bottom == b.top || b.bottom == a.top))) {
		*joined = a.Union(b);
		return true;
	}
	return false;
}

} // namespace

PixelRegion::PixelRegion(PixelRect rect)
{
	Include(rect);
}

PixelRect
PixelRegion::Frame() const
{
	PixelRect frame;
	for (const PixelRect& rect : fRects)
		frame = frame.Union(rect);
	return frame;
}

void
PixelRegion::Include(PixelRect rect)
{
	if (rect.IsEmpty())
		return;
	std::erase_if(fRects,
		[&](const PixelRect& inside) { return Contains(rect, inside); });
	std::vector<PixelRect> pieces = {rect};
	for (const PixelRect& existing : fRects) {
		std::vector<PixelRect> rest;
		for (const PixelRect& piece : pieces)
			Subtract(piece, existing, &rest);
		pieces.swap(rest);
		if (pieces.empty())
			return;
	}
	fRects.insert(fRects.end(), pieces.begin(), pieces.end());
	Coalesce();
}

void
PixelRegion::Include(const PixelRegion& other)
{
	for (const PixelRect& rect : other.fRects)
		Include(rect);
}

PixelRegion
PixelRegion::Intersect(PixelRect rect) const
{
	PixelRegion result;
	for (const PixelRect& own : fRects) {
		const PixelRect cut = own.Intersect(rect);
		if (!cut.IsEmpty())
			result.fRects.push_back(cut);
	}
	return result;
}

void
PixelRegion::DropInside(PixelRect rect)
{
	std::erase_if(fRects,
		[&](const PixelRect& inside) { return Contains(rect, inside); });
}

void
PixelRegion::CoarsenTo(size_t maxRects)
{
	if (fRects.size() > maxRects)
		fRects = {Frame()};
}

// Joins neighbours that make one rectangle, so that rows invalidated one by
// one (a list's items) stay one rectangle.
void
PixelRegion::Coalesce()
{
	for (bool joined = true; joined;) {
		joined = false;
		for (size_t i = 0; i < fRects.size() && !joined; i++) {
			for (size_t j = i + 1; j < fRects.size() && !joined; j++) {
				if (Joins(fRects[i], fRects[j], &fRects[i])) {
					fRects.erase(fRects.begin() + j);
					joined = true;
				}
			}
		}
	}
}

} // namespace BPrivate
