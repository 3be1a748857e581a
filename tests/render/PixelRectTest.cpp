// The one conversion from Be rectangles (edges included) to pixels.
#include "PixelRect.h"

#include <gtest/gtest.h>

using BPrivate::PixelRect;
using BPrivate::ToPixelRect;

TEST(PixelRect, BeRectanglesIncludeTheirEdges)
{
	struct Case {
		BRect rect;
		PixelRect pixels;
	} const cases[] = {
		{BRect(15, 15, 30, 30), {15, 15, 31, 31}}, // 16 × 16
		{BRect(0, 0, 380, 300), {0, 0, 381, 301}}, // the main window
		{BRect(0, 0, 700, 500), {0, 0, 701, 501}}, // the picker view
		{BRect(5, 5, 5, 5), {5, 5, 6, 6}}, // one pixel
		{BRect(0.4f, 0.6f, 9.4f, 9.6f), {0, 1, 10, 11}}, // nearest centres
		{BRect(-3, -3, -1, -1), {-3, -3, 0, 0}},
		{BRect(), {0, 0, 0, 0}}, // invalid: empty
		{BRect(10, 10, 9, 20), {0, 0, 0, 0}},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(ToPixelRect(c.rect), c.pixels)
			<< c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
			<< c.rect.bottom;
	}
}

TEST(PixelRect, IntersectAndUnion)
{
	const PixelRect a{0, 0, 10, 10}, b{5, 5, 20, 20}, far{30, 30, 40, 40};
	EXPECT_EQ(a.Intersect(b), (PixelRect{5, 5, 10, 10}));
	EXPECT_TRUE(a.Intersect(far).IsEmpty());
	EXPECT_EQ(a.Union(b), (PixelRect{0, 0, 20, 20}));
	EXPECT_EQ(PixelRect{}.Union(far), far);
}
