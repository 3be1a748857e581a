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

int64
Area(const PixelRect& rect)
{
	return (int64)rect.Width() * rect.Height();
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
	if (rect.IsEmpty()
		|| std::any_of(fRects.begin(), fRects.end(),
			[&](const PixelRect& own) { return Contains(own, rect); }))
		return;
	std::erase_if(fRects,
		[&](const PixelRect& inside) { return Contains(rect, inside); });
	const size_t added = fRects.size();
	const bool meets = std::any_of(fRects.begin(), fRects.end(),
		[&](const PixelRect& own) { return !own.Intersect(rect).IsEmpty(); });
	if (!meets) {
		fRects.push_back(rect);
	} else {
		std::vector<PixelRect> pieces = {rect};
		for (size_t i = 0; i < added && !pieces.empty(); i++) {
			std::vector<PixelRect> rest;
			for (const PixelRect& piece : pieces)
				Subtract(piece, fRects[i], &rest);
			pieces.swap(rest);
		}
		fRects.insert(fRects.end(), pieces.begin(), pieces.end());
	}
	JoinFrom(added);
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
PixelRegion::Exclude(PixelRect hole)
{
	std::vector<PixelRect> pieces;
	for (const PixelRect& rect : fRects)
		Subtract(rect, hole, &pieces);
	fRects = std::move(pieces);
}

void
PixelRegion::CoarsenTo(size_t maxRects)
{
	if (fRects.size() > maxRects)
		fRects = {Frame()};
}

void
PixelRegion::JoinNear(int64 spare)
{
	bool joined = true;
	while (joined) {
		joined = false;
		for (size_t i = 0; i < fRects.size() && !joined; i++) {
			for (size_t j = i + 1; j < fRects.size() && !joined; j++) {
				const PixelRect frame = fRects[i].Union(fRects[j]);
				joined =
					Area(frame) <= Area(fRects[i]) + Area(fRects[j]) + spare;
				if (joined) {
					fRects.erase(fRects.begin() + j);
					fRects[i] = frame;
				}
			}
		}
	}
	// A frame may have grown over others: they are taken in again, each
	// for what it adds.
	PixelRegion disjoint;
	for (const PixelRect& rect : fRects)
		disjoint.Include(rect);
	fRects.swap(disjoint.fRects);
}

// Joins each rectangle from `first` on with a neighbour that makes one
// rectangle with it, so that rows invalidated one by one (a list's items)
// stay one rectangle.
void
PixelRegion::JoinFrom(size_t first)
{
	size_t i = first;
	while (i < fRects.size()) {
		PixelRect joined;
		size_t j = 0;
		while (j < fRects.size()
			&& (j == i || !Joins(fRects[i], fRects[j], &joined)))
			j++;
		if (j == fRects.size()) {
			i++;
			continue;
		}
		// The joined one goes last and is looked at again; so are those
		// that moved down into the gap.
		fRects.erase(fRects.begin() + std::max(i, j));
		fRects.erase(fRects.begin() + std::min(i, j));
		fRects.push_back(joined);
		i = std::min(i, j);
	}
}

} // namespace BPrivate
