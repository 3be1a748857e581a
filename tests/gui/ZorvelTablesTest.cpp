// The block chooser on the headless display: its rows, "Select" with and
// without a row, "Cancel", and the picker's jump to the chosen block.
#include <ListView.h>
#include <ScrollView.h>
#include <StringItem.h>

#include <gtest/gtest.h>

#include "SelectTestWindows.h"
#include "unicode/unicode_table.h"

namespace {

// Each point is relative to the window it is clicked in: the first two to the chooser, the last to
// the picker, where the click opens the chooser.
const BPoint kCancel(60, 330);
const BPoint kSelect(170, 330);
const BPoint kPickerTable(345, 484);

class ChooserTest : public SelectFixture {
protected:
	// Runs `work` on the chooser's list under the window lock.
	template <typename Work>
	void WithList(display_window_id chooser, Work work)
	{
		// An ASSERT_* returns only from the function or lambda it stands in, so after a failure
		// here the calling test still goes on.
		ASSERT_TRUE(fApp.WithWindow(chooser, [&](BWindow* window) {
			BListView* list =
				dynamic_cast<BListView*>(window->FindView("Utf8Tables"));
			ASSERT_NE(list, nullptr);
			work(*list, *window);
		}));
	}

	// Selects the row the way the user does: a click on it, scrolled into
	// view first.
	void ClickRow(display_window_id chooser, int32 row)
	{
		BPoint where;
		WithList(chooser, [&](BListView& list, BWindow& window) {
			// The selection only gives ScrollToSelection a row to bring into view. It is dropped
			// again so that the later click has to make it.
			list.Select(row);
			list.ScrollToSelection();
			list.DeselectAll();
			// The row's middle goes from list to screen to window coordinates, which the click
			// takes. This has to follow the scroll, which changes where the row lies on screen.
			BRect frame = list.ItemFrame(row);
			where = list.ConvertToScreen(
						BPoint(frame.left + 20, (frame.top + frame.bottom) / 2))
				- window.Frame().LeftTop();
		});
		fApp.WaitIdle();
		ClickAndWait(chooser, where);
	}
};

TEST_F(ChooserTest, ListsTheBlocksInBlockNumberOrder)
{
	display_window_id chooser = OpenChooser();
	WithList(chooser, [](BListView& list, BWindow& window) {
		UnicodeTable blocks;
		// Fatal on a mismatch, because the lookups of rows 0 and 103 below are not checked for
		// null.
		ASSERT_EQ(list.CountItems(), 104);
		for (int32 row = 0; row < list.CountItems(); row++) {
			BStringItem* item = dynamic_cast<BStringItem*>(list.ItemAt(row));
			ASSERT_NE(item, nullptr);
			EXPECT_EQ(blocks.GetTableNameByTableNum(row), item->Text());
		}
		EXPECT_STREQ(
			static_cast<BStringItem*>(list.ItemAt(0))->Text(), "Basic Latin");
		EXPECT_STREQ(
			static_cast<BStringItem*>(list.ItemAt(103))->Text(), "Specials");
		// A negative index means that no row is selected when the chooser opens.
		EXPECT_LT(list.CurrentSelection(0), 0);
		EXPECT_NE(dynamic_cast<BScrollView*>(window.FindView("scroll_tables")),
			nullptr);
	});
}

// Typing a block's first letter selects the next block that starts with it,
// round to the top; the keys that jump go on from there.
TEST_F(ChooserTest, TheFirstLetterSelectsTheNextBlockThatStartsWithIt)
{
	display_window_id chooser = OpenChooser();
	const uint32 c = 0x4e, l = 0x44, s = 0x3d, end = 0x35, pageUp = 0x21;
	// The steps share one chooser, so each starts from the row the last one left: "l" after
	// Cyrillic finds Lao, but after Basic Latin it finds Latin-1 Supplement. "s" on Specials, the
	// last row, wraps round to Spacing Modifier Letters.
	const struct {
		uint32 key;
		const char* selected;
	} steps[] = {{c, "Combining Diacritical Marks"}, {c, "Cyrillic"},
		{l, "Lao"}, {end, "Specials"}, {s, "Spacing Modifier Letters"},
		{pageUp, "Basic Latin"}, {l, "Latin-1 Supplement"},
		{l, "Latin Extended-A"}};
	for (const auto& step : steps) {
		ASSERT_TRUE(fApp.PressKey(chooser, step.key));
		WithList(chooser, [&](BListView& list, BWindow&) {
			const BStringItem* item = dynamic_cast<BStringItem*>(
				list.ItemAt(list.CurrentSelection()));
			// Without a selection the index is negative and ItemAt returns null, so the step fails
			// here.
			ASSERT_NE(item, nullptr);
			EXPECT_STREQ(item->Text(), step.selected);
			EXPECT_TRUE(
				list.Bounds().Contains(list.ItemFrame(list.CurrentSelection())))
				<< step.selected << " out of view";
		});
	}
	fApp.SaveScreenshot(chooser, "chooser-type-ahead");
}

TEST_F(ChooserTest, SelectWithoutARowSendsNothingAndStaysOpen)
{
	RecordingWindow* picker = new RecordingWindow("Select a character", 'UpTb');
	display_window_id chooser = OpenChooser();
	ClickAndWait(chooser, kSelect);
	EXPECT_TRUE(IsOpen("Select a table"));
	EXPECT_TRUE(picker->Received().empty());
}

// The row is also the number the recorder must receive; page and name are the picker's two labels
// after the jump.
struct RowCase {
	int32 row;
	const char* page;
	const char* name;
};

// GoogleTest finds this by argument-dependent lookup and prints it for the parameter.
void
PrintTo(const RowCase& choice, std::ostream* stream)
{
	*stream << "row " << choice.row;
}

class ChooserRowTest : public ChooserTest,
					   public ::testing::WithParamInterface<RowCase> {};

TEST_P(ChooserRowTest, SelectTellsEveryPickerAndCloses)
{
	const RowCase& choice = GetParam();
	// The recorder bears the real picker's title, so both must get the choice. The other window's
	// title merely begins like the chooser's, and it must get nothing.
	RecordingWindow* recorder =
		new RecordingWindow("Select a character", 'UpTb');
	RecordingWindow* other = new RecordingWindow("Select a table 2", 'UpTb');
	display_window_id picker = OpenPicker();
	ClickAndWait(picker, kPickerTable);
	display_window_id chooser = WaitForDrawn("Select a table");

	ClickRow(chooser, choice.row);
	ClickAndWait(chooser, kSelect);

	EXPECT_TRUE(WaitUntilClosed("Select a table"));
	EXPECT_EQ(recorder->Received(), std::vector<int32>{choice.row});
	EXPECT_TRUE(other->Received().empty());
	EXPECT_EQ(LabelText(picker, "lbl2"), choice.page);
	EXPECT_EQ(LabelText(picker, "lbl3"), choice.name);
}

// The first row, one between and the last. Rows and pages do not run in step: row 87 is on page
// 27.
INSTANTIATE_TEST_SUITE_P(Rows, ChooserRowTest,
	::testing::Values(RowCase{0, "Page 1/88", "Basic Latin"},
		RowCase{87, "Page 27/88", "CJK Unified Ideographs"},
		RowCase{103, "Page 88/88", "Specials"}));

TEST_F(ChooserTest, CancelClosesAndLeavesThePickerAsItWas)
{
	display_window_id picker = OpenPicker();
	ClickAndWait(picker, kPickerTable);
	display_window_id chooser = WaitForDrawn("Select a table");
	// A row is selected so that "Cancel" has a choice to discard.
	ClickRow(chooser, 5);
	ClickAndWait(chooser, kCancel);

	EXPECT_TRUE(WaitUntilClosed("Select a table"));
	EXPECT_TRUE(IsOpen("Select a character"));
	EXPECT_EQ(LabelText(picker, "lbl2"), "Page 1/88");
	// A jump would put the block's name here, even if the page stayed the same.
	EXPECT_EQ(LabelText(picker, "lbl3"), "Selected Table");
}

} // namespace
