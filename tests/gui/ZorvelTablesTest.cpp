// The block chooser on the headless display: its rows, "Select" with and
// without a row, "Cancel", and the picker's jump to the chosen block.
#include <ListView.h>
#include <ScrollView.h>
#include <StringItem.h>

#include <gtest/gtest.h>

#include "SelectTestWindows.h"
#include "unicode/unicode_table.h"

namespace {

// Cancel and Select are buttons of the chooser; kPickerTable is the picker's button that opens the
// chooser.
const BPoint kCancel(60, 330);
const BPoint kSelect(170, 330);
const BPoint kPickerTable(345, 484);

class ChooserTest : public SelectFixture {
protected:
	// Runs `work` on the chooser's list under the window lock.
	template <typename Work>
	void WithList(display_window_id chooser, Work work)
	{
		ASSERT_TRUE(fApp.WithWindow(chooser, [&](BWindow* window) {
			BListView* list =
				dynamic_cast<BListView*>(window->FindView("Utf8Tables"));
			// A failed assertion leaves only this lambda: `work` is skipped and the calling test
			// runs on, marked as failed.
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
			// ScrollToSelection needs a selected row to scroll to. The selection is then cleared,
			// so that only the click below can select the row.
			list.Select(row);
			list.ScrollToSelection();
			list.DeselectAll();
			// The frame is in the list's own coordinates. Going through the screen and taking off
			// the window's corner gives the window coordinates a click needs, and it must come
			// after the scrolling, which moves the row.
			BRect frame = list.ItemFrame(row);
			where = list.ConvertToScreen(
						BPoint(frame.left + 20, (frame.top + frame.bottom) / 2))
				- window.Frame().LeftTop();
		});
		// The click waits until the lock is released and the scrolling is done, because the window
		// cannot handle it while WithList holds the lock.
		fApp.WaitIdle();
		ClickAndWait(chooser, where);
	}
};

// The row number is sent as the block number, so a list in another order would make the picker
// jump to the wrong block.
TEST_F(ChooserTest, ListsTheBlocksInBlockNumberOrder)
{
	display_window_id chooser = OpenChooser();
	WithList(chooser, [](BListView& list, BWindow& window) {
		UnicodeTable blocks;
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
		// BListView returns a negative index when no row is selected.
		EXPECT_LT(list.CurrentSelection(0), 0);
		EXPECT_NE(dynamic_cast<BScrollView*>(window.FindView("scroll_tables")),
			nullptr);
	});
}

TEST_F(ChooserTest, SelectWithoutARowSendsNothingAndStaysOpen)
{
	// Has the picker's title, by which the chooser finds the windows to tell, and records the
	// 'UpTb' messages it gets.
	RecordingWindow* picker = new RecordingWindow("Select a character", 'UpTb');
	display_window_id chooser = OpenChooser();
	ClickAndWait(chooser, kSelect);
	EXPECT_TRUE(IsOpen("Select a table"));
	EXPECT_TRUE(picker->Received().empty());
}

struct RowCase {
	int32 row;
	const char* page;
	const char* name;
};

void
PrintTo(const RowCase& choice, std::ostream* stream)
{
	*stream << "row " << choice.row;
}

class ChooserRowTest : public ChooserTest,
					   public ::testing::WithParamInterface<RowCase> {};

// The recorder shows what is sent and the real picker what comes of it; the window with another
// title must get nothing.
TEST_P(ChooserRowTest, SelectTellsEveryPickerAndCloses)
{
	const RowCase& choice = GetParam();
	RecordingWindow* recorder =
		new RecordingWindow("Select a character", 'UpTb');
	RecordingWindow* other = new RecordingWindow("Select a table 2", 'UpTb');
	display_window_id picker = OpenPicker();
	ClickAndWait(picker, kPickerTable);
	display_window_id chooser = WaitForDrawn("Select a table");

	ClickRow(chooser, choice.row);
	ClickAndWait(chooser, kSelect);

	EXPECT_TRUE(WaitUntilClosed("Select a table"));
	// Comparing the whole vector also catches a message sent twice.
	EXPECT_EQ(recorder->Received(), std::vector<int32>{choice.row});
	EXPECT_TRUE(other->Received().empty());
	EXPECT_EQ(LabelText(picker, "lbl2"), choice.page);
	EXPECT_EQ(LabelText(picker, "lbl3"), choice.name);
}

// The first and last rows and one between. Block 87 starts at U+4E00, and 19968 / 748 is 26 whole
// pages, hence page 27.
INSTANTIATE_TEST_SUITE_P(Rows, ChooserRowTest,
	::testing::Values(RowCase{0, "Page 1/88", "Basic Latin"},
		RowCase{87, "Page 27/88", "CJK Unified Ideographs"},
		RowCase{103, "Page 88/88", "Specials"}));

TEST_F(ChooserTest, CancelClosesAndLeavesThePickerAsItWas)
{
	display_window_id picker = OpenPicker();
	ClickAndWait(picker, kPickerTable);
	display_window_id chooser = WaitForDrawn("Select a table");
	// Selecting a row must not tell the picker yet; only "Select" does.
	ClickRow(chooser, 5);
	ClickAndWait(chooser, kCancel);

	EXPECT_TRUE(WaitUntilClosed("Select a table"));
	EXPECT_TRUE(IsOpen("Select a character"));
	EXPECT_EQ(LabelText(picker, "lbl2"), "Page 1/88");
	// Choosing a block renames this label even when the page stays the same, so it would show a
	// jump that the page number misses.
	EXPECT_EQ(LabelText(picker, "lbl3"), "Selected Table");
}

} // namespace
