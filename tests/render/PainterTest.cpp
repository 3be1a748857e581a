// The painter on a framebuffer: shapes with Be's inclusive edges, the clip,
// text blended between the high and the low colour, and all of it at the
// display's scale.
#include "FontFace.h"
#include "Painter.h"
#include "ScopedScale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using BPrivate::FontFace;
using BPrivate::Framebuffer;
using BPrivate::Painter;

namespace {

const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kBlack = make_color(0, 0, 0);
// Like black, blue has no red or green, so any mix of the two has none either; the text test
// relies on this.
const rgb_color kBlue = make_color(0, 0, 255);

class PainterTest : public ::testing::Test {
protected:
	explicit PainterTest(int32 scale = 1) :
		fScale(scale),
		fBuffer(60, 40),
		fPainter(fBuffer, scale)
	{
		fPainter.SetHighColor(kWhite);
		fPainter.FillRect(BRect(0, 0, 59, 39));
		fPainter.SetHighColor(kBlack);
	}

	// Takes buffer pixels, not Be coordinates: at scale 2, Be pixel (1, 1) starts at (2, 2).
	rgb_color At(int32 x, int32 y) const
	{
		return Framebuffer::Unpack(fBuffer.Pixel(x, y));
	}

	// The picture as rows of '#' (black) and '.' (white) in the rectangle.
	std::vector<std::string> Rows(
		int32 left, int32 top, int32 right, int32 bottom) const
	{
		// Only exact black gives '#'. A blended pixel reads as '.', just like the background.
		std::vector<std::string> rows;
		for (int32 y = top; y <= bottom; y++) {
			std::string row;
			for (int32 x = left; x <= right; x++)
				row += At(x, y) == kBlack ? '#' : '.';
			rows.push_back(row);
		}
		return rows;
	}

	// Counts over the whole buffer, so ink in a wrong place changes the result as well as missing
	// ink does.
	int32 CountBlack() const
	{
		int32 count = 0;
		for (int32 y = 0; y < fBuffer.Height(); y++)
			for (int32 x = 0; x < fBuffer.Width(); x++)
				count += At(x, y) == kBlack;
		return count;
	}

	// Declared first, so the scale is set up before the buffer and the painter are made, and
	// outlives both.
	ScopedScale fScale;
	Framebuffer fBuffer;
	Painter fPainter;
};

class PainterAtScale2 : public PainterTest {
protected:
	PainterAtScale2() :
		PainterTest(2)
	{
	}
};

} // namespace

TEST_F(PainterTest, FillRectCoversBothEdges)
{
	fPainter.FillRect(BRect(15, 15, 30, 30));
	// Edges 15 and 30 are both drawn: 30 - 15 + 1 = 16 pixels each way.
	EXPECT_EQ(CountBlack(), 16 * 16);
	EXPECT_EQ(At(15, 15), kBlack);
	EXPECT_EQ(At(30, 30), kBlack);
	EXPECT_EQ(At(31, 30), kWhite);
	EXPECT_EQ(At(14, 15), kWhite);
	// The damage is the whole buffer because the fixture's white fill already touched all of it.
	// PixelRect excludes its right and bottom edges, unlike BRect.
	EXPECT_EQ(fPainter.Damage(), (BPrivate::PixelRect{0, 0, 60, 40}));
}

TEST_F(PainterTest, OriginAndClipApply)
{
	fPainter.PushState();
	fPainter.SetOrigin(BPoint(10, 5));
	// The clip is in buffer pixels and is not moved by the origin set before it. The fill covers
	// columns 10 to 19 and rows 5 to 14, of which the clip leaves columns 12 and 13.
	fPainter.ClipTo(BPrivate::PixelRect{12, 0, 14, 40});
	fPainter.FillRect(BRect(0, 0, 9, 9));
	fPainter.PopState();
	EXPECT_EQ(CountBlack(), 2 * 10) << "columns 12 and 13, rows 5 to 14";
	EXPECT_EQ(At(12, 5), kBlack);
	EXPECT_EQ(At(13, 14), kBlack);
	EXPECT_EQ(At(11, 5), kWhite);
	// With the old origin this would land at (10, 5), and with the old clip it would not show at
	// all.
	fPainter.FillRect(BRect(0, 0, 0, 0));
	EXPECT_EQ(At(0, 0), kBlack) << "the state was restored";
}

TEST_F(PainterTest, LinesIncludeBothEndsAndStrokeRectIsTheOutline)
{
	fPainter.StrokeLine(BPoint(2, 2), BPoint(6, 2));
	fPainter.StrokeLine(BPoint(2, 4), BPoint(5, 7));
	// Drawn from the bottom up, to show that the direction does not cost an end point.
	fPainter.StrokeLine(BPoint(7, 7), BPoint(7, 4));
	fPainter.StrokeRect(BRect(10, 2, 14, 5));
	const std::vector<std::string> expected = {
		"#####...#####",
		"........#...#",
		"#....#..#...#",
		".#...#..#####",
		"..#..#.......",
		"...#.#.......",
	};
	// The picture starts at (2, 2), so the column at x = 7 is the sixth character of its rows.
	EXPECT_EQ(Rows(2, 2, 14, 7), expected);
}

TEST_F(PainterTest, WidePenAndPatterns)
{
	fPainter.SetPenSize(3);
	fPainter.StrokeLine(BPoint(10, 10), BPoint(20, 10));
	// The pen reaches one pixel past the line on every side: columns 9 to 21 and rows 9 to 11, 39
	// pixels.
	EXPECT_EQ(CountBlack(), 13 * 3) << "a square pen centred on each point";
	EXPECT_EQ(At(9, 9), kBlack);
	EXPECT_EQ(At(21, 11), kBlack);
	EXPECT_EQ(At(10, 12), kWhite);

	fPainter.SetLowColor(kWhite);
	fPainter.FillRect(BRect(40, 20, 47, 27), B_MIXED_COLORS);
	// The pattern is a checkerboard, with the high colour where x + y is even and the low colour
	// where it is odd.
	EXPECT_EQ(At(40, 20), kBlack);
	EXPECT_EQ(At(41, 20), kWhite);
	EXPECT_EQ(At(40, 21), kWhite);
	EXPECT_EQ(At(41, 21), kBlack);
}

TEST_F(PainterTest, EllipseAndTriangleStayInTheirRectangle)
{
	fPainter.FillEllipse(BRect(2, 2, 8, 8));
	const std::vector<std::string> circle = {
		"..###..",
		".#####.",
		"#######",
		"#######",
		"#######",
		".#####.",
		"..###..",
	};
	EXPECT_EQ(Rows(2, 2, 8, 8), circle);

	fPainter.FillTriangle(BPoint(20, 2), BPoint(26, 8), BPoint(20, 8));
	const std::vector<std::string> triangle = {
		"#......",
		"##.....",
		"###....",
		"####...",
		"#####..",
		"######.",
		"#######",
	};
	// The slant runs through (20, 2) and (26, 8), so each row is one pixel longer than the one
	// above, from 1 to 7.
	EXPECT_EQ(Rows(20, 2, 26, 8), triangle);
}

TEST_F(PainterTest, StrokeEllipseLeavesTheInsideAlone)
{
	fPainter.StrokeEllipse(BRect(10, 10, 30, 30));
	// The four points where the ellipse touches its rectangle, halfway along each side.
	EXPECT_EQ(At(20, 10), kBlack);
	EXPECT_EQ(At(10, 20), kBlack);
	EXPECT_EQ(At(30, 20), kBlack);
	EXPECT_EQ(At(20, 30), kBlack);
	EXPECT_EQ(At(20, 20), kWhite);
	EXPECT_EQ(At(9, 20), kWhite);
}

TEST_F(PainterTest, CopyTextBlendsBetweenHighAndLowOverBlendsOnThePixel)
{
	FontFace& face = FontFace::Get(BPrivate::kPlainFace);
	// Blue differs from the white background, so the blend shows its source: a half-covered pixel
	// comes out dark blue when mixed with the low colour, and grey when mixed with the pixel
	// beneath.
	fPainter.SetLowColor(kBlue);
	const float advance =
		fPainter.DrawString(face, 15, "W&g", 3, BPoint(2, 16));
	EXPECT_EQ(advance, face.StringWidth("W&g", 3, 15));

	int32 partial = 0;
	for (int32 y = 0; y < 24; y++) {
		for (int32 x = 0; x < 60; x++) {
			const rgb_color c = At(x, y);
			if (c == kWhite || c == kBlack)
				continue;
			partial++;
			EXPECT_EQ(c.red, 0) << "between black and the low colour";
			EXPECT_EQ(c.green, 0);
		}
	}
	// Without partly covered pixels the colour checks above would pass with nothing checked.
	EXPECT_GT(partial, 10);

	fPainter.SetDrawingMode(B_OP_OVER);
	fPainter.DrawString(face, 15, "W&g", 3, BPoint(2, 36));
	int32 grey = 0;
	// Starts below the first string, whose blue edges would fail the check for grey.
	for (int32 y = 24; y < 40; y++) {
		for (int32 x = 0; x < 60; x++) {
			const rgb_color c = At(x, y);
			EXPECT_TRUE(c.red == c.green && c.green == c.blue)
				<< "over white, black text stays grey";
			grey += c != kWhite && c != kBlack;
		}
	}
	EXPECT_GT(grey, 10);
}

// A picture of 3 × 2 Be pixels, each pixel its own colour, drawn with its
// corner at a Be point past the origin: copied as it is, clipped, and only
// what it covers is damage.
TEST_F(PainterTest, PixelsAreCopiedAtTheirPlaceAndClipped)
{
	Framebuffer picture(3, 2);
	for (int32 y = 0; y < 2; y++)
		for (int32 x = 0; x < 3; x++)
			picture.Row(y)[x] = Framebuffer::Pack(make_color(x, y, 255));
	Painter clean(fBuffer, 1);
	clean.SetOrigin(BPoint(10, 20));
	clean.ClipTo(BPrivate::PixelRect{0, 0, 14, 40});
	clean.DrawPixels(picture, 1, BPoint(2, 3));
	EXPECT_EQ(At(12, 23), make_color(0, 0, 255));
	EXPECT_EQ(At(13, 24), make_color(1, 1, 255));
	EXPECT_EQ(At(14, 23), kWhite) << "the clip ends at x = 14";
	EXPECT_EQ(At(11, 23), kWhite);
	EXPECT_EQ(At(12, 25), kWhite);
	EXPECT_EQ(clean.Damage(), (BPrivate::PixelRect{12, 23, 14, 25}));
}

// Each Be pixel is 2 × 2 pixels: rectangles, rules, steps of a slanted line,
// the pen and a triangle's corners.
TEST_F(PainterAtScale2, BePixelsCoverTwoByTwo)
{
	fPainter.FillRect(BRect(1, 1, 2, 1));
	fPainter.StrokeLine(BPoint(5, 1), BPoint(7, 1));
	fPainter.StrokeLine(BPoint(9, 0), BPoint(10, 1));
	const std::vector<std::string> shapes = {
		"..................##..",
		"..................##..",
		"..####....######....##",
		"..####....######....##",
	};
	// Be x 1 to 2 becomes columns 2 to 5, and 5 to 7 becomes 10 to 15. The slanted line steps by a
	// whole Be pixel, from columns 18 and 19 to 20 and 21.
	EXPECT_EQ(Rows(0, 0, 21, 3), shapes);
	EXPECT_EQ(fPainter.Damage(), (BPrivate::PixelRect{0, 0, 60, 40}));

	fPainter.SetPenSize(2);
	fPainter.StrokeRect(BRect(0, 4, 5, 9));
	EXPECT_EQ(Rows(0, 8, 11, 8), std::vector<std::string>{"############"});
	// A pen of 2 is four pixels wide and lies within the rectangle's sides: Be columns 0 and 1 on
	// the left, 4 and 5 on the right, with 2 and 3 left white.
	EXPECT_EQ(Rows(0, 12, 11, 12), std::vector<std::string>{"####....####"});

	// Be x 20 to 22 and y 2 to 4 become columns 40 to 45 and rows 4 to 9.
	fPainter.FillTriangle(BPoint(20, 2), BPoint(22, 4), BPoint(20, 4));
	// The corners' Be pixels whole, the slant in steps of one pixel.
	const std::vector<std::string> triangle = {
		"##....",
		"##....",
		"###...",
		"####..",
		"#####.",
		"######",
	};
	EXPECT_EQ(Rows(40, 4, 45, 9), triangle);
}

// A picture drawn at scale 1 covers the same Be pixels at scale 2, each
// of its pixels taking 2 × 2; one drawn at scale 2 is copied as it is.
TEST_F(PainterAtScale2, PixelsOfAnotherScaleTakeTheirNearestPixel)
{
	Framebuffer picture(2, 2);
	picture.Row(0)[0] = Framebuffer::Pack(kBlack);
	picture.Row(0)[1] = picture.Row(1)[0] = picture.Row(1)[1] =
		Framebuffer::Pack(kWhite);
	fPainter.DrawPixels(picture, 1, BPoint(1, 1));
	const std::vector<std::string> blownUp = {
		"..##..", "..##..", "......", "......"};
	EXPECT_EQ(Rows(0, 2, 5, 5), blownUp);
	fPainter.DrawPixels(picture, 2, BPoint(4, 1));
	EXPECT_EQ(Rows(8, 2, 10, 3), (std::vector<std::string>{"#..", "..."}));
}

// Text is rendered at twice its size, not blown up: its ink is not made of
// 2 × 2 blocks, and it is about twice as wide as at scale 1.
TEST_F(PainterAtScale2, TextIsDrawnAtTwiceItsSize)
{
	FontFace& face = FontFace::Get(BPrivate::kPlainFace);
	const float advance = fPainter.DrawString(face, 10, "Mw", 2, BPoint(2, 15));
	// The advance comes back in Be units; a width in buffer pixels would be about double and miss
	// the tolerance.
	EXPECT_NEAR(advance, face.StringWidth("Mw", 2, 10), 1.5f);
	int32 blocks = 0, split = 0;
	for (int32 y = 0; y < 40; y += 2) {
		for (int32 x = 0; x < 60; x += 2) {
			const rgb_color c = At(x, y);
			// Blocks start at even coordinates, where an enlarged scale 1 bitmap would have four
			// equal pixels in each, leaving `split` at 0. Blocks that are all white are skipped,
			// and solid ones inside a stroke count in `blocks`.
			const bool same =
				At(x + 1, y) == c && At(x, y + 1) == c && At(x + 1, y + 1) == c;
			if (c != kWhite || !same)
				(same ? blocks : split)++;
		}
	}
	EXPECT_GT(split, blocks / 2) << "the glyphs look blown up";
}

TEST(FontFace, GlyphsComeFromTheFaceAndItsFallbackFonts)
{
	FontFace& plain = FontFace::Get(BPrivate::kPlainFace);
	EXPECT_TRUE(plain.HasGlyph('A'));
	EXPECT_TRUE(plain.HasGlyph(0x00e1)); // á
	EXPECT_TRUE(plain.HasGlyph(0x4e00)); // CJK, not in DejaVu Sans
	EXPECT_TRUE(plain.HasGlyph(0xac00)); // Hangul
	EXPECT_TRUE(plain.HasGlyph(0xa000)); // Yi
	EXPECT_TRUE(plain.HasGlyph(0x0c05)); // Telugu
	EXPECT_FALSE(plain.HasGlyph(0xe000)); // private use
	EXPECT_FALSE(plain.HasGlyph(0x0378)); // unassigned
	// The Dingbats font maps U+0080-U+008D; a control character still has
	// no picture.
	for (uint32 control = 0; control < 0xa0; control++) {
		// Picks 0x00 to 0x1F and 0x7F to 0x9F, leaving out the printable characters between them.
		if (control < 0x20 || control >= 0x7f) {
			EXPECT_FALSE(plain.HasGlyph(control)) << control;
		}
	}

	FontFace& fixed = FontFace::Get(BPrivate::kFixedFace);
	EXPECT_TRUE(fixed.IsFixed());
	EXPECT_FALSE(plain.IsFixed());
	// A narrow and a wide letter must advance alike in the fixed face, while the plain face must
	// tell them apart.
	EXPECT_EQ(fixed.StringWidth("iii", 3, 12), fixed.StringWidth("WWW", 3, 12));
	EXPECT_LT(plain.StringWidth("iii", 3, 10), plain.StringWidth("WWW", 3, 10));
	const BPrivate::FaceMetrics metrics = plain.Metrics(10);
	EXPECT_NEAR(metrics.ascent + metrics.descent, 11.6, 0.5);
}

namespace {

// Rows of the buffer that hold some ink.
int32
InkedRows(const Framebuffer& buffer)
{
	int32 rows = 0;
	for (int32 y = 0; y < buffer.Height(); y++) {
		const uint32* row = buffer.Row(y);
		// One pixel that is not pure white is enough, so a faint blended edge counts as an inked
		// row.
		rows += std::any_of(row, row + buffer.Width(),
			[](uint32 pixel) { return pixel != Framebuffer::Pack(kWhite); });
	}
	return rows;
}

} // namespace

TEST_F(PainterTest, ACharacterTheFaceLacksIsDrawnFromItsFallbackFont)
{
	FontFace& plain = FontFace::Get(BPrivate::kPlainFace);
	// U+4E00 is one horizontal stroke; the missing-glyph picture that an
	// unassigned code point gets is a tall box.
	fPainter.DrawString(plain, 15, "\u4e00", 3, BPoint(5, 25));
	// The lower limit shows that something was drawn, the upper that it was not the box, which
	// takes at least 8 rows below.
	EXPECT_GE(InkedRows(fBuffer), 1);
	EXPECT_LE(InkedRows(fBuffer), 3);
	EXPECT_EQ(plain.StringWidth("\u4e00", 3, 15), 15) << "an em wide";

	// The first character must be painted over, or its rows would count for the second. The high
	// colour then goes back to black, as white text would leave no ink.
	fPainter.SetHighColor(kWhite);
	fPainter.FillRect(BRect(0, 0, 59, 39));
	fPainter.SetHighColor(kBlack);
	// The length is in UTF-8 bytes: U+0378 takes two, U+4E00 above takes three.
	fPainter.DrawString(plain, 15, "\u0378", 2, BPoint(5, 25));
	EXPECT_GE(InkedRows(fBuffer), 8);
}
