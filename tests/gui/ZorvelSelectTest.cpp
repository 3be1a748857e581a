// The character picker on the headless display: page geometry, block
// colours, glyphs, clicks and paging. Changing the keymap is in
// ZorvelSelectModifyTest.cpp.
#include <Font.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "SelectTestWindows.h"
#include "gui/GuiPagesAhead.h"
#include "gui/GuiPickerGrid.h"
#include "gui/GuiZorvelSelectView.h"
#include "model/char.h"
#include "unicode/unicode_table.h"

namespace {

// Click points and probe areas are pixels in the picker's window. The block box's border runs from
// (204, 454) to (371, 471), so kBlockBoxInside, two pixels in from the corner, reads its fill and
// not its edge.
const BPoint kPrev(465, 480);
const BPoint kNext(525, 480);
const BPoint kBlockBoxInside(206, 456);
const BPoint kBlockBoxBorder(204, 454);
const BRect kPreview(10, 451, 55, 500);

// The colours of the blocks by block number modulo 10.
constexpr rgb_color kBlockColours[10] = {{255, 140, 140, 255},
	{140, 255, 210, 255}, {255, 140, 210, 255}, {200, 255, 140, 255},
	{140, 240, 255, 255}, {255, 200, 140, 255}, {170, 140, 255, 255},
	{140, 210, 255, 255}, {230, 140, 255, 255}, {140, 155, 255, 255}};

// Builds the text that "lbl1" must show: the code in decimal, then in hex padded to four digits,
// so 65 gives "Selected : 65 - 0041".
BString
SelectedText(int32 code)
{
	char text[40];
	snprintf(text, sizeof(text), "Selected : %d - %04X", code, code);
	return BString(text);
}

// Asks the plain font alone, so a character that only a fallback font can draw counts as missing
// here.
bool
FontHasGlyph(int32 code)
{
	BChar character;
	character.SetUtf8(code);
	bool has = false;
	be_plain_font->GetHasGlyphs(character.GetString().String(), 1, &has);
	return has;
}

class PickerTest : public SelectFixture {
protected:
	void SetUp() override { fPicker = OpenPicker(); }

	// Pages are counted from 1; page 88 is reached through its block,
	// "Specials", as the block chooser would.
	void GoToPage(int32 page)
	{
		// Choosing the block also writes its name into "lbl3", although nothing has been picked
		// yet.
		if (page == 88) {
			ChooseBlock(fPicker, 103);
			return;
		}
		// Counts its clicks from page 1, so the picker must still be there when this is called;
		// for page 1 it does nothing.
		for (int32 i = 1; i < page; i++)
			ClickAndWait(fPicker, kNext);
	}

	rgb_color Pixel(BPoint where)
	{
		return Display().PixelAt(fPicker, where.x, where.y);
	}

	display_window_id fPicker;
};

// Both probes of the block box read the panel colour because the box is not drawn at all until a
// block is picked or chosen.
TEST_F(PickerTest, OpensOnPageOneWithNothingPicked)
{
	EXPECT_EQ(LabelText(fPicker, "lbl1"), "Selected : ");
	EXPECT_EQ(LabelText(fPicker, "lbl2"), "Page 1/88");
	EXPECT_EQ(LabelText(fPicker, "lbl3"), "Selected Table");
	EXPECT_EQ(Pixel(kBlockBoxInside), kPanel);
	EXPECT_EQ(Pixel(kBlockBoxBorder), kPanel);
	EXPECT_FALSE(AreaHasText(fPicker, kPreview));
}

struct ClickCase {
	int32 page;
	BPoint where;
	int32 code; // -1: the click is ignored
};

// GoogleTest finds this by argument type when it prints a parameter, so it has to stay in the same
// namespace as ClickCase.
void
PrintTo(const ClickCase& click, std::ostream* stream)
{
	*stream << "page " << click.page << " at (" << click.where.x << ", "
			<< click.where.y << ")";
}

class PickerClickTest : public PickerTest,
						public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PickerClickTest, PicksTheCellUnderThePointer)
{
	const ClickCase& click = GetParam();
	GoToPage(click.page);
	// Saved rather than assumed: on page 88 the label already names "Specials", on page 1 it is
	// still "Selected Table". An ignored click must keep whichever it was.
	const BString blockBefore = LabelText(fPicker, "lbl3");
	ClickAndWait(fPicker, click.where);
	if (click.code < 0) {
		EXPECT_EQ(LabelText(fPicker, "lbl1"), "Selected : ");
		EXPECT_EQ(LabelText(fPicker, "lbl3"), blockBefore);
		EXPECT_FALSE(AreaHasText(fPicker, kPreview));
		return;
	}
	EXPECT_EQ(LabelText(fPicker, "lbl1"), SelectedText(click.code));
	EXPECT_EQ(LabelText(fPicker, "lbl3"),
		UnicodeTable().GetTableNameByValue(click.code));
}

// A page holds 22 rows of 34 cells, 748 in all, so the code is (page - 1) * 748 + row * 34 +
// column. Row 6, column 29 of page 1 gives 233, U+00E9, and page 88 starts at 87 * 748 = 65076,
// U+FE34. The point (5, 5) lies above and left of the first cell's middle and still picks it,
// while x 695 and y 455 are past the last column and row and pick nothing.
INSTANTIATE_TEST_SUITE_P(Pages, PickerClickTest,
	::testing::Values(ClickCase{1, CellCentre(0, 0), 0x0000},
		ClickCase{1, BPoint(15, 15), 0x0000},
		ClickCase{1, BPoint(5, 5), 0x0000},
		ClickCase{1, CellCentre(6, 29), 0x00E9},
		ClickCase{1, CellCentre(21, 33), 0x02EB},
		ClickCase{2, CellCentre(0, 0), 0x02EC},
		ClickCase{2, CellCentre(21, 33), 0x05D7},
		ClickCase{88, CellCentre(0, 0), 0xFE34},
		ClickCase{88, CellCentre(13, 17), 0xFFFF},
		ClickCase{88, CellCentre(13, 18), -1},
		ClickCase{88, CellCentre(21, 33), -1},
		ClickCase{1, BPoint(695, 100), -1},
		ClickCase{1, BPoint(100, 455), -1}));

TEST_F(PickerTest, LastPageLeavesTheCellsAfterFFFFEmpty)
{
	GoToPage(88);
	UnicodeTable blocks;
	int32 empty = 0;
	for (int32 cell = 0; cell < 748; cell++) {
		const int32 row = cell / 34;
		const int32 column = cell % 34;
		// Page 88 is the 88th page, so 87 full pages of 748 codes come before it.
		const int32 code = 87 * 748 + cell;
		const rgb_color colour = CellColour(fPicker, row, column);
		if (code > 0xFFFF) {
			empty++;
			EXPECT_EQ(colour, kPanel) << "cell " << cell;
			EXPECT_FALSE(CellHasText(fPicker, row, column)) << "cell " << cell;
		} else {
			EXPECT_EQ(colour, kBlockColours[blocks.GetTableNum(code) % 10])
				<< "cell " << cell;
		}
	}
	// U+FFFF is cell 459 of this page, which leaves 748 - 460 = 288 cells without a code point.
	EXPECT_EQ(empty, 288);
	// The rules are drawn over the empty cells too.
	EXPECT_EQ(Display().PixelAt(fPicker, 690, 450), kBlack);
	EXPECT_EQ(Display().PixelAt(fPicker, 400, 450), kBlack);
}

struct ColourCase {
	int32 code;
	rgb_color colour;
};

void
PrintTo(const ColourCase& cell, std::ostream* stream)
{
	*stream << "U+" << std::hex << cell.code;
}

class PickerColourTest : public PickerTest,
						 public ::testing::WithParamInterface<ColourCase> {};

// ChooseBlock turns to the page where the block starts, so a case works only if its code point is
// on that first page.
TEST_P(PickerColourTest, TintsTheCellWithItsBlockColour)
{
	const int32 code = GetParam().code;
	ChooseBlock(fPicker, UnicodeTable().GetTableNum(code));
	const int32 cell = code % 748;
	EXPECT_EQ(CellColour(fPicker, cell / 34, cell % 34), GetParam().colour);
}

// Blocks 3 and 103 expect the same colour because both leave 3 when divided by 10. The colours are
// written out here, so the cases do not depend on kBlockColours.
INSTANTIATE_TEST_SUITE_P(Blocks, PickerColourTest,
	::testing::Values(
		ColourCase{0x0041, {255, 140, 140, 255}}, // Basic Latin, block 0
		ColourCase{0x0180, {200, 255, 140, 255}}, // Latin Extended-B, block 3
		ColourCase{0xFFF0, {200, 255, 140, 255}}, // Specials, block 103
		ColourCase{0x19E0, {140, 240, 255, 255}})); // Khmer Symbols, block 44

TEST_F(PickerTest, DrawsTextOnlyWhereTheFontHasAGlyph)
{
	// Without this glyph in the plain font, the blank cell expected for U+20AC below would prove
	// nothing about the excluded range.
	ASSERT_TRUE(FontHasGlyph(0x20AC));
	// U+209E-U+20BC never get text, even where the font has the glyph; nor
	// do control characters, which a symbol font maps too (U+0085). CJK,
	// Hangul, Yi and Telugu come from the fallback fonts.
	const struct {
		int32 code;
		// U+209D and U+20BD sit just outside the excluded range, so whether they show text depends
		// on the installed font and is asked of it.
		bool text;
	} cells[] = {{0x0041, true}, {0x0000, false}, {0x001B, false},
		{0x0085, false}, {0x209D, FontHasGlyph(0x209D)}, {0x209E, false},
		{0x20AC, false}, {0x20BC, false}, {0x20BD, FontHasGlyph(0x20BD)},
		{0x4E00, true}, {0xAC00, true}, {0xA000, true}, {0x0C05, true}};
	for (const auto& expected : cells) {
		ChooseBlock(fPicker, UnicodeTable().GetTableNum(expected.code));
		const int32 cell = expected.code % 748;
		EXPECT_EQ(CellHasText(fPicker, cell / 34, cell % 34), expected.text)
			<< std::hex << expected.code;
		// A cell without text still belongs to a block and keeps its tint; only cells past U+FFFF
		// show the bare panel.
		EXPECT_NE(CellColour(fPicker, cell / 34, cell % 34), kPanel)
			<< std::hex << expected.code;
	}
}

TEST_F(PickerTest, BlockColourSetsBothColoursAndANegativeBlockNone)
{
	fApp.WithWindow(fPicker, [](BWindow* window) {
		ZorvelSelectView* view = static_cast<ZorvelSelectView*>(
			window->FindView("ZorvelSelectView"));
		// Two different colours, so that a call which changed either of them, or copied one to the
		// other, would be noticed.
		view->SetHighColor(1, 2, 3);
		view->SetLowColor(4, 5, 6);
		view->SetColorByTableNum(-1);
		EXPECT_EQ(view->HighColor(), make_color(1, 2, 3));
		EXPECT_EQ(view->LowColor(), make_color(4, 5, 6));
		// 44 modulo 10 is 4, the fifth entry of the colour table.
		view->SetColorByTableNum(44);
		EXPECT_EQ(view->HighColor(), make_color(140, 240, 255));
		EXPECT_EQ(view->LowColor(), make_color(140, 240, 255));
	});
}

TEST_F(PickerTest, PickShowsThePreviewAndTheBlockBox)
{
	ClickAndWait(fPicker, CellCentre(1, 31)); // U+0041
	EXPECT_EQ(LabelText(fPicker, "lbl1"), SelectedText(0x41));
	EXPECT_EQ(LabelText(fPicker, "lbl3"), "Basic Latin");
	EXPECT_TRUE(AreaHasText(fPicker, kPreview));
	EXPECT_EQ(Pixel(kBlockBoxInside), kBlockColours[0]);
	EXPECT_EQ(Pixel(kBlockBoxBorder), kBlack);
	// This area lies within the box's border, so text has to appear inside the box itself.
	EXPECT_TRUE(AreaHasText(fPicker, BRect(245, 457, 300, 468)));
}

// The picker draws the box itself, outside Draw; the labels that the pick
// rewrites beside and below it must not paint over it when they redraw.
TEST_F(PickerTest, BlockBoxKeepsItsWholeBorderAfterPicks)
{
	// The second cell is 20 * 34 + 5 = 685, U+02AD, outside Basic Latin, so the second pick has to
	// change the block's name as well as the code.
	for (const BPoint& cell : {CellCentre(1, 31), CellCentre(20, 5)}) {
		ClickAndWait(fPicker, cell);
		// Both corners and two points between them, since a label painting over the box could cut
		// only part of an edge.
		for (float x : {204.0f, 250.0f, 315.0f, 371.0f}) {
			EXPECT_EQ(Pixel(BPoint(x, 454)), kBlack) << "top, x " << x;
			EXPECT_EQ(Pixel(BPoint(x, 471)), kBlack) << "bottom, x " << x;
		}
		EXPECT_EQ(Pixel(BPoint(204, 462)), kBlack) << "left";
		EXPECT_EQ(Pixel(BPoint(371, 462)), kBlack) << "right";
	}
}

TEST_F(PickerTest, PickOnALaterPageOfABlockGoesBackToItsFirstPage)
{
	ChooseBlock(fPicker, 87); // CJK Unified Ideographs, page 27
	ASSERT_EQ(LabelText(fPicker, "lbl2"), "Page 27/88");
	ClickAndWait(fPicker, CellCentre(15, 10)); // U+4E00
	EXPECT_EQ(LabelText(fPicker, "lbl1"), SelectedText(0x4E00));
	EXPECT_EQ(LabelText(fPicker, "lbl2"), "Page 27/88");

	for (int32 i = 0; i < 3; i++)
		ClickAndWait(fPicker, kNext);
	ASSERT_EQ(LabelText(fPicker, "lbl2"), "Page 30/88");
	// The pick turns back three pages, so U+54BC is no longer on the page shown; the label and the
	// preview must keep it all the same.
	ClickAndWait(fPicker, CellCentre(0, 0)); // 29 × 748 = U+54BC
	EXPECT_EQ(LabelText(fPicker, "lbl2"), "Page 27/88");
	EXPECT_EQ(LabelText(fPicker, "lbl1"), SelectedText(0x54BC));
	EXPECT_EQ(LabelText(fPicker, "lbl3"), "CJK Unified Ideographs");
	EXPECT_TRUE(AreaHasText(fPicker, kPreview));
	// Page 27 starts inside "CJK Unified Ideographs Extension A" (block 85).
	EXPECT_EQ(CellColour(fPicker, 0, 0), kBlockColours[5]);
	// Row 15, column 10 is cell 520, and 26 * 748 + 520 = 19968, U+4E00, the first character of
	// block 87.
	EXPECT_EQ(CellColour(fPicker, 15, 10), kBlockColours[7]);
}

// The name and the box follow the chosen block while the picked character stays, so afterwards
// "lbl3" names a block that U+0041 is not in.
TEST_F(PickerTest, ChoosingABlockOnTheShownPageKeepsTheGrid)
{
	ClickAndWait(fPicker, CellCentre(1, 31)); // U+0041
	ChooseBlock(fPicker, 3); // Latin Extended-B, also on page 1
	EXPECT_EQ(LabelText(fPicker, "lbl2"), "Page 1/88");
	EXPECT_EQ(LabelText(fPicker, "lbl3"), "Latin Extended-B");
	EXPECT_EQ(LabelText(fPicker, "lbl1"), SelectedText(0x41));
	EXPECT_EQ(Pixel(kBlockBoxInside), kBlockColours[3]);
	EXPECT_TRUE(AreaHasText(fPicker, kPreview));
}

TEST_F(PickerTest, PagingStopsAtBothEnds)
{
	ClickAndWait(fPicker, kPrev);
	EXPECT_EQ(LabelText(fPicker, "lbl2"), "Page 1/88");
	// The label alone could stay right while the grid moved, so the first cell's colour is checked
	// too.
	EXPECT_EQ(CellColour(fPicker, 0, 0), kBlockColours[0]);

	ClickAndWait(fPicker, kNext);
	EXPECT_EQ(LabelText(fPicker, "lbl2"), "Page 2/88");
	ClickAndWait(fPicker, kPrev);
	EXPECT_EQ(LabelText(fPicker, "lbl2"), "Page 1/88");

	GoToPage(88);
	ClickAndWait(fPicker, kNext);
	EXPECT_EQ(LabelText(fPicker, "lbl2"), "Page 88/88");
	// U+FFFF is still in its cell with the colour of block 103, and the cell after it is still
	// empty, so "Next" did not move the grid past the last page.
	EXPECT_EQ(CellColour(fPicker, 13, 17), kBlockColours[3]);
	EXPECT_EQ(CellColour(fPicker, 13, 18), kPanel);
}

} // namespace

// A page turned to once it was drawn ahead (its grid copied from a bitmap)
// shows the same grid, focus mark included, as the page drawn when the
// block chooser jumped to it (drawn in the window).
TEST_F(PickerTest, APageDrawnAheadShowsWhatDrawingItShows)
{
	const int32 arabic = UnicodeTable().GetTableNum(0x0600);
	ASSERT_EQ(0x0600 / ZorvelSelectView::kCellsPerPage, 2) << "on page 3";
	auto grid = [&] {
		const BPrivate::Framebuffer picture = Display().Snapshot(fPicker);
		std::vector<uint32> pixels;
		for (int32 y = 0; y <= 451; y++)
			pixels.insert(pixels.end(), picture.Row(y), picture.Row(y) + 701);
		return pixels;
	};
	ChooseBlock(fPicker, arabic);
	ASSERT_EQ(LabelText(fPicker, "lbl2"), "Page 3/88");
	const std::vector<uint32> drawn = grid();
	for (BPoint button : {kPrev, kPrev, kNext, kNext})
		ClickAndWait(fPicker, button);
	ASSERT_EQ(LabelText(fPicker, "lbl2"), "Page 3/88");
	EXPECT_TRUE(grid() == drawn);
}

// The bitmaps hold the page shown and its neighbours: those are drawn from
// them, as the page drawn directly would be; a page two away is not, and
// its bitmap goes to the next neighbour drawn.
TEST_F(PickerTest, PagesAheadAreThePageShownAndItsNeighbours)
{
	BWindow* window = new BWindow(BRect(50, 50, 750, 570), "Pages ahead",
		B_TITLED_WINDOW, B_NOT_RESIZABLE);
	BView* target =
		new BView(BRect(0, 0, 700, 520), "target", B_FOLLOW_NONE, B_WILL_DRAW);
	window->AddChild(target);
	window->Show();
	const display_window_id id = WaitForDrawn("Pages ahead");
	constexpr int32 kPages = ZorvelSelectView::kPageCount;
	auto held = [&](GuiPagesAhead& pages) {
		std::vector<int32> drawn;
		fApp.WithWindow(id, [&](BWindow*) {
			for (int32 page = 0; page < kPages; page++) {
				if (pages.DrawPage(target, page))
					drawn.push_back(page);
			}
		});
		return drawn;
	};
	fApp.WithWindow(id, [&](BWindow*) {
		GuiPagesAhead pages(PickerGridArea(target));
		EXPECT_TRUE(pages.Missing(0, kPages));
		pages.DrawNext(0, kPages);
		EXPECT_FALSE(pages.Missing(0, kPages)) << "page 0 has one neighbour";
		EXPECT_TRUE(held(pages) == std::vector<int32>{1});
		pages.DrawNext(1, kPages);
		pages.DrawNext(1, kPages);
		EXPECT_FALSE(pages.Missing(1, kPages));
		EXPECT_TRUE(held(pages) == (std::vector<int32>{0, 1, 2}));
		pages.DrawNext(2, kPages);
		EXPECT_TRUE(held(pages) == (std::vector<int32>{1, 2, 3}));
		pages.DrawNext(kPages - 1, kPages);
		EXPECT_FALSE(pages.Missing(kPages - 1, kPages));

		// Page 2 from its bitmap, then drawn directly: the same picture.
		pages.DrawPage(target, 2);
		target->Sync();
	});
	ASSERT_TRUE(fApp.WaitIdle());
	const BPrivate::Framebuffer fromBitmap = Display().Snapshot(id);
	fApp.WithWindow(id, [&](BWindow*) {
		DrawPickerGrid(target, 2);
		target->Sync();
	});
	ASSERT_TRUE(fApp.WaitIdle());
	const BPrivate::Framebuffer drawn = Display().Snapshot(id);
	int32 differing = 0;
	for (int32 y = 0; y < drawn.Height(); y++)
		for (int32 x = 0; x < drawn.Width(); x++)
			differing += drawn.Pixel(x, y) != fromBitmap.Pixel(x, y);
	EXPECT_EQ(differing, 0);
	EXPECT_TRUE(AreaHasText(id, BRect(10, 10, 690, 450)));
}
