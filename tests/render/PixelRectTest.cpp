// The one conversion from Be rectangles (edges included) to pixels, at the
// display's scale, and the way back for input.
#include "Framebuffer.h"
#include "PixelRect.h"
#include "PixelRegion.h"
#include "ScopedScale.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using BPrivate::PixelRect;
using BPrivate::ToBePoint;
using BPrivate::ToPixelRect;

TEST(PixelRect, BeRectanglesIncludeTheirEdges)
{
	// Each edge goes to the nearest whole number, halves upward, and then one is added to right
	// and bottom: -2.6 becomes -3, -0.5 becomes 0, -0.4 becomes 0 + 1 = 1 and 0.5 becomes 1 + 1 =
	// 2. Rounding halves away from zero would fail the row below zero.
	struct Case {
		BRect rect;
		// Right and bottom lie one past the last pixel, so 31 - 15 is the width, 16.
		PixelRect pixels;
	} const cases[] = {
		{BRect(15, 15, 30, 30), {15, 15, 31, 31}}, // 16 × 16
		{BRect(0, 0, 380, 300), {0, 0, 381, 301}}, // the main window
		{BRect(0, 0, 700, 500), {0, 0, 701, 501}}, // the picker view
		{BRect(5, 5, 5, 5), {5, 5, 6, 6}}, // one pixel
		{BRect(0.4f, 0.6f, 9.4f, 9.6f), {0, 1, 10, 11}}, // nearest centres
		{BRect(-3, -3, -1, -1), {-3, -3, 0, 0}},
		{BRect(-2.6f, -0.5f, -0.4f, 0.5f), {-3, 0, 1, 2}}, // below zero
		{BRect(), {0, 0, 0, 0}}, // invalid: empty
		{BRect(10, 10, 9, 20), {0, 0, 0, 0}},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(ToPixelRect(c.rect), c.pixels)
			<< c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
			<< c.rect.bottom;
	}
}

// At scale s the Be pixels l..r are the pixels l·s to (r+1)·s − 1, and
// pixel x is Be x / s rounded down.
TEST(PixelRect, ScaleMultipliesAndInputDividesBack)
{
	ScopedScale scale(2);
	EXPECT_EQ(ToPixelRect(BRect(0, 0, 380, 300)), (PixelRect{0, 0, 762, 602}));
	EXPECT_EQ(ToPixelRect(BRect(15, 15, 30, 30)), (PixelRect{30, 30, 62, 62}));
	// The one is added before scaling: (-1 + 1) · 2 = 0. Added after it, the right edge would be
	// -1 and half a Be pixel lost.
	EXPECT_EQ(ToPixelRect(BRect(-3, 5, -1, 5)), (PixelRect{-6, 10, 0, 12}));
	EXPECT_TRUE(ToPixelRect(BRect()).IsEmpty());
	// -1 / 2 must round down to -1; cutting off the fraction would give 0 and put pixels from both
	// sides of zero into Be pixel 0.
	const struct {
		BPoint pixel;
		BPoint be;
	} points[] = {
		{BPoint(30, 31), BPoint(15, 15)},
		{BPoint(29, 0), BPoint(14, 0)},
		{BPoint(-1, -2), BPoint(-1, -1)},
	};
	for (const auto& p : points) {
		EXPECT_EQ(ToBePoint(p.pixel), p.be) << p.pixel.x << "," << p.pixel.y;
	}
}

TEST(PixelRect, ScaleStaysInOneToFour)
{
	// The first pair names its type because the braces after it cannot be deduced on their own.
	for (const auto& [asked, kept] :
		{std::pair{0, 1}, {-2, 1}, {1, 1}, {3, 3}, {4, 4}, {9, 4}}) {
		ScopedScale scale(asked);
		EXPECT_EQ(BPrivate::DisplayScale(), kept) << asked;
	}
}

TEST(PixelRect, IntersectAndUnion)
{
	const PixelRect a{0, 0, 10, 10}, b{5, 5, 20, 20}, far{30, 30, 40, 40};
	EXPECT_EQ(a.Intersect(b), (PixelRect{5, 5, 10, 10}));
	EXPECT_TRUE(a.Intersect(far).IsEmpty());
	EXPECT_EQ(a.Union(b), (PixelRect{0, 0, 20, 20}));
	// An empty rectangle adds nothing to a union; were its zero corners counted, the result would
	// start at 0, 0.
	EXPECT_EQ(PixelRect{}.Union(far), far);
}

// Regions keep disjoint rectangles, so nothing is drawn or sent twice.
TEST(PixelRegion, IncludesOnlyWhatIsNewAndJoinsNeighbours)
{
	using BPrivate::PixelRegion;
	struct Case {
		const char* what;
		std::vector<PixelRect> included;
		// Compared in order, so the way a remainder is cut matters too: in the corner case the
		// strip below, 10 × 5, comes before the one at the right, 5 × 5.
		std::vector<PixelRect> rects;
	} const cases[] = {
		{"apart", {{0, 0, 10, 10}, {20, 0, 30, 10}},
			{{0, 0, 10, 10}, {20, 0, 30, 10}}},
		{"inside an earlier one", {{0, 0, 10, 10}, {2, 2, 5, 5}},
			{{0, 0, 10, 10}}},
		{"holding an earlier one", {{2, 2, 5, 5}, {0, 0, 10, 10}},
			{{0, 0, 10, 10}}},
		{"overlapping: only the new part", {{0, 0, 10, 10}, {5, 0, 15, 10}},
			{{0, 0, 15, 10}}},
		{"rows one below the other", {{0, 0, 50, 10}, {0, 10, 50, 20}},
			{{0, 0, 50, 20}}},
		{"a corner", {{0, 0, 10, 10}, {5, 5, 15, 15}},
			{{0, 0, 10, 10}, {5, 10, 15, 15}, {10, 5, 15, 10}}},
		{"empty", {{0, 0, 0, 10}}, {}},
	};
	for (const Case& c : cases) {
		PixelRegion region;
		for (const PixelRect& rect : c.included)
			region.Include(rect);
		EXPECT_EQ(region.Rects(), c.rects) << c.what;
	}
}

TEST(PixelRegion, IntersectDropAndCoarsen)
{
	using BPrivate::PixelRegion;
	PixelRegion region;
	region.Include(PixelRect{0, 0, 10, 10});
	region.Include(PixelRect{20, 20, 30, 30});
	EXPECT_EQ(region.Frame(), (PixelRect{0, 0, 30, 30}));
	EXPECT_EQ(region.Intersect(PixelRect{5, 5, 25, 25}).Rects(),
		(std::vector<PixelRect>{{5, 5, 10, 10}, {20, 20, 25, 25}}));
	// Dropped from a copy, since the coarsening below still needs both rectangles.
	PixelRegion dropped = region;
	dropped.DropInside(PixelRect{15, 15, 30, 30});
	EXPECT_EQ(dropped.Rects(), (std::vector<PixelRect>{{0, 0, 10, 10}}));
	region.CoarsenTo(2);
	EXPECT_EQ(region.Rects().size(), 2u);
	// Going below the present count gives up exactness: the one frame left covers 900 pixels where
	// the two rectangles had 200.
	region.CoarsenTo(1);
	EXPECT_EQ(region.Rects(), (std::vector<PixelRect>{{0, 0, 30, 30}}));
	EXPECT_EQ(
		BPrivate::ToBeRect(PixelRect{15, 15, 31, 31}), BRect(15, 15, 30, 30));
	// Holds to the end of the test, so the check at scale 1 has to come before it.
	ScopedScale scale(2);
	EXPECT_EQ(
		BPrivate::ToBeRect(PixelRect{30, 30, 62, 62}), BRect(15, 15, 30, 30))
		<< "at scale 2 the way back is the Be pixels the pixels belong to";
}

TEST(PixelRegion, JoinNearTakesFramesThatCostFewSparePixels)
{
	using BPrivate::PixelRegion;
	struct Case {
		const char* what;
		std::vector<PixelRect> included;
		// The most pixels a joined frame may cover beyond its two rectangles, the limit included:
		// 35 · 16 - 2 · 256 = 48 joins at 48 but not at 47. In the case of three, the first two
		// alone would cost 700; the first and third cost 452, and their frame with the second 380.
		int64 spare;
		std::vector<PixelRect> rects;
	} const cases[] = {
		{"two cells three pixels apart", {{0, 0, 16, 16}, {19, 0, 35, 16}}, 48,
			{{0, 0, 35, 16}}},
		{"one pixel more than spare", {{0, 0, 16, 16}, {19, 0, 35, 16}}, 47,
			{{0, 0, 16, 16}, {19, 0, 35, 16}}},
		{"a frame joins on with a third",
			{{0, 0, 10, 10}, {20, 20, 30, 30}, {12, 12, 40, 18}}, 500,
			{{0, 0, 40, 30}}},
		{"far apart", {{0, 0, 16, 16}, {200, 100, 216, 116}}, 4096,
			{{0, 0, 16, 16}, {200, 100, 216, 116}}},
	};
	for (const Case& c : cases) {
		PixelRegion region;
		for (const PixelRect& rect : c.included)
			region.Include(rect);
		region.JoinNear(c.spare);
		EXPECT_EQ(region.Rects(), c.rects) << c.what;
	}
}

// What goes to the server is only what differs from what it has, and where.
TEST(Framebuffer, CopyChangedPixelsCopiesAndBoundsOnlyWhatDiffers)
{
	using BPrivate::CopyChangedPixels;
	using BPrivate::Framebuffer;
	Framebuffer drawn(40, 10);
	// Has to equal what a new Framebuffer holds, or the first copy would report changes.
	std::vector<uint32> shown(40 * 10, 0xff000000u);
	const PixelRect all = drawn.Bounds();
	auto copy = [&](PixelRect rect) {
		return CopyChangedPixels(drawn.Data(), 40, shown.data(), 40, rect);
	};
	EXPECT_TRUE(copy(all).IsEmpty()) << "the same picture changes nothing";
	drawn.Row(4)[3] = 0xff123456;
	drawn.Row(2)[36] = 0xff654321; // past the first block of 16 pixels
	EXPECT_EQ(copy(PixelRect{0, 0, 20, 10}), (PixelRect{3, 4, 4, 5}))
		<< "only within the rectangle";
	EXPECT_EQ(shown[2 * 40 + 36], 0xff000000u);
	// The pixel at 3, 4 was copied by the call before and no longer counts; with both still to
	// copy, the bounds would be 3, 2, 37, 5.
	EXPECT_EQ(copy(all), (PixelRect{36, 2, 37, 3}));
	EXPECT_EQ(shown[2 * 40 + 36], 0xff654321u);
	EXPECT_EQ(shown[4 * 40 + 3], 0xff123456u);
	EXPECT_TRUE(copy(all).IsEmpty());
}
