// A set of pixels as a few disjoint rectangles: what a window has to redraw,
// or to present. A rectangle adds only the part not yet in the set, so no
// pixel is filled, blended or sent twice.
#ifndef _PIXEL_REGION_H
#define _PIXEL_REGION_H

#include "PixelRect.h"

#include <vector>

namespace BPrivate {

class PixelRegion {
public:
	PixelRegion() = default;
	explicit PixelRegion(PixelRect rect);

	bool IsEmpty() const { return fRects.empty(); }
	const std::vector<PixelRect>& Rects() const { return fRects; }
	// The smallest rectangle holding the whole region.
	PixelRect Frame() const;

	void Include(PixelRect rect);
	void Include(const PixelRegion& other);
	PixelRegion Intersect(PixelRect rect) const;
	// Drops the rectangles that lie wholly inside `rect`.
	void DropInside(PixelRect rect);
	// Takes the pixels of `hole` out of the set.
	void Exclude(PixelRect hole);
	// Becomes its frame when it has more than `maxRects` rectangles: for
	// presenting, one larger copy costs less than many small ones.
	void CoarsenTo(size_t maxRects);
	// Joins rectangles into their frame where that covers at most `spare`
	// pixels more than they do: for a put to the server, one request for
	// two nearby cells costs less than two.
	void JoinNear(int64 spare);
	void MakeEmpty() { fRects.clear(); }

private:
	void JoinFrom(size_t first);

	std::vector<PixelRect> fRects;
};

} // namespace BPrivate

#endif
