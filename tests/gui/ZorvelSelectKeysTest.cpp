// The character picker and the block chooser from the keyboard, on the
// headless display: the arrows pick through the grid and turn the page at
// its edges, Page Up/Page Down page, Space picks the highlighted cell, the
// focus mark, Escape; in the block chooser the arrows select a row, Enter
// is "Select" and Escape "Cancel". Enter as "Modify" is in
// ZorvelSelectModifyTest.cpp.
#include <ListView.h>
#include <TextControl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "SelectTestWindows.h"
#include "unicode/unicode_table.h"

namespace {

const uint32 kEscape = 0x01, kTab = 0x26, kEnter = 0x47, kSpace = 0x5e;
const uint32 kLeft = 0x61, kRight = 0x63, kUp = 0x57, kDown = 0x62;
const uint32 kPageUp = 0x21, kPageDown = 0x36, kLeftShift = 0x4b;
const rgb_color kFocus = {0, 0, 229, 255};

// The pixel where a cell's focus mark lies.
BPoint
MarkOf(int32 row, int32 column)
{
	return BPoint(20 * column + 12, 20 * row + 20);
}

class SelectKeysTest : public SelectFixture {
protected:
	void Press(display_window_id id, uint32 key, int32 times = 1)
	{
		EXPECT_TRUE(fApp.PressKey(id, key, 0, times));
	}
};

struct Step {
	uint32 key;
	int32 times;
};

struct KeyCase {
	const char* name;
	std::vector<Step> steps;
	int32 picked; // -1: nothing picked
	int32 page; // counted from 1
};

void
PrintTo(const KeyCase& value, std::ostream* out)
{
	*out << value.name;
}

class PickerKeys : public SelectKeysTest,
				   public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PickerKeys, PickAndPage)
{
	const KeyCase& c = GetParam();
	display_window_id picker = OpenPicker();
	for (const Step& step : c.steps)
		Press(picker, step.key, step.times);

	char page[20];
	snprintf(page, sizeof(page), "Page %d/88", c.page);
	EXPECT_EQ(LabelText(picker, "lbl2"), page);
	if (c.picked < 0) {
		EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : ");
		EXPECT_EQ(LabelText(picker, "lbl3"), "Selected Table");
		return;
	}
	char selected[40];
	snprintf(
		selected, sizeof(selected), "Selected : %d - %04X", c.picked, c.picked);
	EXPECT_EQ(LabelText(picker, "lbl1"), selected);
	UnicodeTable blocks;
	EXPECT_EQ(LabelText(picker, "lbl3"),
		blocks.GetTableNameByTableNum(blocks.GetTableNum(c.picked)));
	// The mark is on the picked cell.
	const int32 cell = c.picked % 748;
	const BPoint mark = MarkOf(cell / 34, cell % 34);
	EXPECT_EQ(Display().PixelAt(picker, mark.x, mark.y), kFocus);
}

INSTANTIATE_TEST_SUITE_P(Keys, PickerKeys,
	::testing::Values(KeyCase{"Right", {{kRight, 1}}, 1, 1},
		KeyCase{"Down", {{kDown, 1}}, 34, 1},
		KeyCase{"SpacePicksTheHighlightedCell", {{kSpace, 1}}, 0, 1},
		KeyCase{"LeftOfTheFirstCodePoint", {{kLeft, 1}}, -1, 1},
		KeyCase{"UpFromTheFirstRow", {{kUp, 1}}, -1, 1},
		KeyCase{"RightAtARowsEndGoesOnBelow", {{kRight, 34}}, 34, 1},
		KeyCase{"DownPastTheLastRowTurnsThePage", {{kDown, 22}}, 748, 2},
		KeyCase{
			"UpPastTheFirstRowTurnsBack", {{kPageDown, 1}, {kUp, 1}}, 714, 1},
		KeyCase{"LeftPastTheFirstCellTurnsBack", {{kPageDown, 1}, {kLeft, 1}},
			747, 1},
		KeyCase{"PageDownAndUp", {{kPageDown, 3}, {kPageUp, 1}}, -1, 3},
		KeyCase{"PageUpOnTheFirstPage", {{kPageUp, 1}}, -1, 1},
		// A click on page 30 goes back to page 27, where the block starts;
		// the keyboard stays on the page of the cell.
		KeyCase{"WalksOnThroughABlock", {{kPageDown, 29}, {kSpace, 1}},
			29 * 748, 30},
		// U+FFFF is in row 13, column 17 of the last page.
		KeyCase{"NothingPastFFFF",
			{{kPageDown, 87}, {kDown, 13}, {kRight, 18}, {kDown, 1}}, 0xFFFF,
			88}),
	[](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A click on U+5548 (page 30) shows page 27, where its block begins; the
// arrows go on from the clicked cell, not from the first cell shown.
TEST_F(SelectKeysTest, TheArrowsGoOnFromAClickedCellThatJumpedToItsBlock)
{
	display_window_id picker = OpenPicker();
	Press(picker, kPageDown, 29);
	const int32 cell = 0x5548 - 29 * 748;
	ClickAndWait(picker, CellCentre(cell / 34, cell % 34));
	ASSERT_EQ(LabelText(picker, "lbl1"), "Selected : 21832 - 5548");
	ASSERT_EQ(LabelText(picker, "lbl2"), "Page 27/88");
	EXPECT_NE(Display().PixelAt(picker, MarkOf(0, 0).x, MarkOf(0, 0).y), kFocus)
		<< "the page's first cell is not where the arrows go on from";

	Press(picker, kRight);
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : 21833 - 5549");
	EXPECT_EQ(LabelText(picker, "lbl2"), "Page 30/88");
	const BPoint mark = MarkOf((cell + 1) / 34, (cell + 1) % 34);
	EXPECT_EQ(Display().PixelAt(picker, mark.x, mark.y), kFocus);
}

TEST_F(SelectKeysTest, TheFocusMarkShowsWhereTheGridHasTheKeyboard)
{
	display_window_id picker = OpenPicker();
	auto marked = [&](int32 row, int32 column) {
		const BPoint mark = MarkOf(row, column);
		return Display().PixelAt(picker, mark.x, mark.y) == kFocus;
	};
	// The grid opens with the keyboard, on the page's first cell.
	EXPECT_TRUE(marked(0, 0));
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : ");
	Press(picker, kRight);
	EXPECT_FALSE(marked(0, 0));
	EXPECT_TRUE(marked(0, 1));
	fApp.SaveScreenshot(picker, "picker-keyboard");

	// Tab goes on to "Prev", the first button: the grid's mark goes.
	Press(picker, kTab);
	EXPECT_FALSE(marked(0, 1));
	bool underlined = false;
	for (int32 y = 471; y < 490; y++) {
		for (int32 x = 441; x < 490; x++)
			underlined =
				underlined || Display().PixelAt(picker, x, y) == kFocus;
	}
	EXPECT_TRUE(underlined) << "no focus mark under \"Prev\"";
	fApp.SaveScreenshot(picker, "picker-keyboard-prev");
	// The arrows do not reach the grid now.
	Press(picker, kRight);
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : 1 - 0001");

	EXPECT_TRUE(fApp.PressKey(picker, kTab, kLeftShift));
	EXPECT_TRUE(marked(0, 1));
	// A click gives the keyboard back to the grid, on the clicked cell.
	Press(picker, kTab);
	ClickAndWait(picker, CellCentre(2, 5));
	EXPECT_TRUE(marked(2, 5));
	Press(picker, kLeft);
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : 72 - 0048");
}

TEST_F(SelectKeysTest, EscapeCancelsAndEnterWithoutAPickDoesNothing)
{
	display_window_id picker = OpenPicker();
	Press(picker, kEnter);
	EXPECT_TRUE(IsOpen("Select a character"));
	Press(picker, kEscape);
	EXPECT_TRUE(WaitUntilClosed("Select a character"));
}

TEST_F(SelectKeysTest, ArrowsSelectABlockAndEnterJumpsToIt)
{
	RecordingWindow* recorder =
		new RecordingWindow("Select a character", 'UpTb');
	display_window_id chooser = OpenChooser();
	Press(chooser, kEnter);
	EXPECT_TRUE(IsOpen("Select a table"));
	Press(chooser, kDown, 88);
	Press(chooser, kUp);
	fApp.WithWindow(chooser, [](BWindow* window) {
		BListView* list =
			dynamic_cast<BListView*>(window->FindView("Utf8Tables"));
		ASSERT_NE(list, nullptr);
		EXPECT_EQ(list->CurrentSelection(), 86);
		EXPECT_TRUE(list->Bounds().Contains(list->ItemFrame(86)));
	});
	fApp.SaveScreenshot(chooser, "tables-keyboard");
	Press(chooser, kEnter);
	EXPECT_TRUE(WaitUntilClosed("Select a table"));
	EXPECT_EQ(recorder->Received(), std::vector<int32>{86});
}

TEST_F(SelectKeysTest, EscapeClosesTheBlockChooserAndSendsNothing)
{
	RecordingWindow* recorder =
		new RecordingWindow("Select a character", 'UpTb');
	display_window_id chooser = OpenChooser();
	Press(chooser, kDown, 3);
	Press(chooser, kEscape);
	EXPECT_TRUE(WaitUntilClosed("Select a table"));
	EXPECT_TRUE(recorder->Received().empty());
}

} // namespace

// Ctrl+F opens the search line; Escape closes it, and only a second Escape
// the picker; while it is open the arrows choose among the results, not
// the grid's cells.
TEST_F(SelectKeysTest, EscapeClosesTheSearchLineBeforeThePicker)
{
	const uint32 kF = 0x3F, kLeftControl = 0x5C, kX = 0x4D;
	display_window_id picker = OpenPicker();
	EXPECT_TRUE(fApp.PressKey(picker, kF, kLeftControl));
	auto results = [&]() {
		int32 count = -1, choice = -1;
		fApp.WithWindow(picker, [&](BWindow* window) {
			if (BListView* list =
					dynamic_cast<BListView*>(window->FindView("results"))) {
				count = list->CountItems();
				choice = list->CurrentSelection();
			}
		});
		return std::make_pair(count, choice);
	};
	EXPECT_EQ(results(), std::make_pair(0, -1));
	Press(picker, kX);
	EXPECT_GT(results().first, 2);
	EXPECT_EQ(results().second, 0);
	Press(picker, kDown, 2);
	Press(picker, kUp);
	EXPECT_EQ(results().second, 1);
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : ");

	Press(picker, kEscape);
	EXPECT_TRUE(IsOpen("Select a character"));
	EXPECT_EQ(results().first, -1) << "the search line is still open";
	Press(picker, kRight);
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : 1 - 0001");
	Press(picker, kEscape);
	EXPECT_TRUE(WaitUntilClosed("Select a character"));
}

// The search panel lies over the grid: a page turned under it (Next,
// Prev) leaves the panel as it was.
TEST_F(SelectKeysTest, APageTurnedUnderTheSearchLineLeavesItShown)
{
	const uint32 kF = 0x3F, kLeftControl = 0x5C;
	display_window_id picker = OpenPicker();
	EXPECT_TRUE(fApp.PressKey(picker, kF, kLeftControl));
	auto panel = [&] {
		std::vector<rgb_color> pixels;
		for (int32 y = 60; y < 460; y += 7)
			for (int32 x = 30; x < 680; x += 13)
				pixels.push_back(Display().PixelAt(picker, x, y));
		return pixels;
	};
	const std::vector<rgb_color> shown = panel();
	ClickAndWait(picker, BPoint(525, 480));
	EXPECT_EQ(LabelText(picker, "lbl2"), "Page 2/88");
	EXPECT_TRUE(panel() == shown) << "the grid was drawn over the panel";
	ClickAndWait(picker, BPoint(465, 480));
	EXPECT_TRUE(panel() == shown) << "the grid was drawn over the panel";
}

// Every pixel inside a cell's rules.
std::vector<rgb_color>
CellPixels(BPrivate::HeadlessDisplay& display, display_window_id id, int32 row,
	int32 column)
{
	std::vector<rgb_color> pixels;
	for (int32 y = 20 * row + 11; y <= 20 * row + 29; y++) {
		for (int32 x = 20 * column + 11; x <= 20 * column + 29; x++)
			pixels.push_back(display.PixelAt(id, x, y));
	}
	return pixels;
}

// A glyph wider than its cell (the Arabic ligature U+FDFD, row 20 column 13
// of page 87) is cut at its cell when its cell is drawn again, so its
// neighbour keeps what it showed; a combining mark (U+0301, row 0 column 21
// of page 2) is drawn on a dotted circle in the middle of its own cell.
TEST_F(SelectKeysTest, NoGlyphInkLeavesItsCell)
{
	display_window_id picker = OpenPicker();
	Press(picker, kPageDown, 86);
	const std::vector<rgb_color> neighbour =
		CellPixels(Display(), picker, 20, 14);
	Press(picker, kSpace);
	Press(picker, kDown, 20);
	Press(picker, kRight, 13);
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : 65021 - FDFD");
	EXPECT_TRUE(CellPixels(Display(), picker, 20, 14) == neighbour);

	Press(picker, kPageUp, 85);
	EXPECT_EQ(LabelText(picker, "lbl2"), "Page 2/88");
	bool middleInk = false;
	for (int32 y = 11; y <= 29; y++) {
		for (int32 x = 20 * 21 + 17; x <= 20 * 21 + 23; x++) {
			const rgb_color c = Display().PixelAt(picker, x, y);
			middleInk = middleInk || (c.red < 100 && c.green < 100);
		}
	}
	EXPECT_TRUE(middleInk) << "no dotted circle under U+0301";
	fApp.SaveScreenshot(picker, "picker-marks");
}

// The character itself, pasted (Ctrl+V) into the search line: only the
// clipboard's first line goes in, and the character leads the results.
TEST_F(SelectKeysTest, APastedCharacterIsFound)
{
	const uint32 kF = 0x3F, kV = 0x4F, kLeftControl = 0x5C;
	Display().SetClipboard("\u00e9\nand a second line");
	display_window_id picker = OpenPicker();
	EXPECT_TRUE(fApp.PressKey(picker, kF, kLeftControl));
	EXPECT_TRUE(fApp.PressKey(picker, kV, kLeftControl));
	BString text;
	fApp.WithWindow(picker, [&](BWindow* window) {
		if (BTextControl* field =
				dynamic_cast<BTextControl*>(window->FindView("search")))
			text = field->Text();
	});
	EXPECT_EQ(text, "\u00e9");
	Press(picker, kEnter);
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : 233 - 00E9");
}
