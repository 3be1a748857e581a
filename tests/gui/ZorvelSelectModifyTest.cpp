// The picker's "Modify": one entry of the system keymap changes, every
// "Key Mapping" window is told, and a failed write is shown, not hidden.
// These cases write /tmp/ZorvelKeymap.txt and the private keymap store.
#include <ListView.h>
#include <StringItem.h>
#include <TextControl.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "SelectTestWindows.h"
#include "gui/GuiSearchItem.h"
#include "common/BlockedTmpName.h"
#include "model/keymap.h"
#include "unicode/unicode_table.h"

namespace {

const BPoint kModify(655, 480);

typedef std::pair<int, int> Entry; // key, table

bool
SameCharacter(const BChar& a, const BChar& b)
{
	char aBytes[3], bBytes[3];
	int aLength, bLength;
	a.GetPascalArray(aBytes, &aLength);
	b.GetPascalArray(bBytes, &bLength);
	return aLength == bLength && std::equal(aBytes, aBytes + 3, bBytes);
}

// Every entry and modifier role in which the two snapshots differ; a role
// difference is reported as table 0.
std::vector<Entry>
Differences(const BKeymap& before, const BKeymap& after)
{
	std::vector<Entry> differences;
	for (int key = 0; key < BKeymap::kKeyCount; key++) {
		for (int table = 1; table <= BKeymap::kTableCount; table++) {
			if (!SameCharacter(
					before.GetKey(key, table), after.GetKey(key, table)))
				differences.push_back(Entry(key, table));
		}
		if (before.ModifierNum(key) != after.ModifierNum(key))
			differences.push_back(Entry(key, 0));
	}
	return differences;
}

class PickerModifyTest : public SelectFixture {
protected:
	void SetUp() override
	{
		fKeyMapping1 = new RecordingWindow("Key Mapping", 'UpLb');
		fKeyMapping2 = new RecordingWindow("Key Mapping", 'UpLb');
		fOther = new RecordingWindow("Key Mapping 2", 'UpLb');
		fApp.WaitIdle();
	}

	void ExpectUpdatesSent(size_t count)
	{
		EXPECT_EQ(fKeyMapping1->Received().size(), count);
		EXPECT_EQ(fKeyMapping2->Received().size(), count);
		EXPECT_TRUE(fOther->Received().empty());
	}

	RecordingWindow* fKeyMapping1;
	RecordingWindow* fKeyMapping2;
	RecordingWindow* fOther;
};

TEST_F(PickerModifyTest, ModifyBeforeAPickDoesNothing)
{
	const BKeymap before;
	display_window_id picker = OpenPicker();
	ClickAndWait(picker, kModify);
	EXPECT_TRUE(IsOpen("Select a character"));
	ExpectUpdatesSent(0);
	EXPECT_TRUE(Differences(before, BKeymap()).empty());
}

// Opened for an entry that holds a character, the picker shows that
// character picked on its own page: Modify at once changes nothing, and
// its neighbour is one arrow away.
TEST_F(PickerModifyTest, OpensOnTheEntrysCharacterPicked)
{
	const BKeymap before;
	const int32 code = before.GetKey(0x3C, 2).GetUtf8(); // Shift Map of A
	ASSERT_EQ(code, 'A');
	display_window_id picker = OpenPicker(2, 0x3C);
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : 65 - 0041");
	EXPECT_EQ(LabelText(picker, "lbl2"), "Page 1/88");
	EXPECT_EQ(LabelText(picker, "lbl3"), "Basic Latin");
	EXPECT_EQ(LabelText(picker, "lbl4"), "U+0041  LATIN CAPITAL LETTER A");
	Display().PressKey(picker, 0x63); // Right
	fApp.WaitIdle();
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : 66 - 0042");
	Display().PressKey(picker, 0x61); // Left
	fApp.WaitIdle();
	ClickAndWait(picker, kModify);
	EXPECT_TRUE(WaitUntilClosed("Select a character"));
	EXPECT_TRUE(Differences(before, BKeymap()).empty());
}

struct ModifyCase {
	int32 table;
	int32 key;
	int32 row, column; // of the picked cell on page 1
	int32 code;
};

void
PrintTo(const ModifyCase& change, std::ostream* stream)
{
	*stream << "table " << change.table << " key " << change.key;
}

class PickerModifyCaseTest : public PickerModifyTest,
							 public ::testing::WithParamInterface<ModifyCase> {
};

TEST_P(PickerModifyCaseTest, ChangesExactlyOneEntryAndTellsKeyMapping)
{
	const ModifyCase& change = GetParam();
	const BKeymap before;
	display_window_id picker = OpenPicker(change.table, change.key);
	ClickAndWait(picker, CellCentre(change.row, change.column));
	ClickAndWait(picker, kModify);

	EXPECT_TRUE(WaitUntilClosed("Select a character"));
	ExpectUpdatesSent(1);
	const BKeymap after;
	EXPECT_EQ(Differences(before, after),
		std::vector<Entry>{Entry(change.key, change.table)});
	EXPECT_EQ(after.GetKey(change.key, change.table).GetUtf8(), change.code);
}

INSTANTIATE_TEST_SUITE_P(Picks, PickerModifyCaseTest,
	::testing::Values(ModifyCase{2, 0x26, 6, 29, 0x00E9}, // Shift Map of tab: é
		ModifyCase{9, 0x3C, 1, 31, 0x0041}, // Control Map of A: A
		ModifyCase{5, 0x12, 21, 33, 0x02EB})); // Option Map of 1: U+02EB

// A directory at the file's path makes the write fail for every user.
TEST_F(PickerModifyTest, FailedWriteIsShownAndThePickerStillCloses)
{
	BlockedTmpName blocked("ZorvelKeymap.txt");
	ASSERT_TRUE(blocked.IsMade()) << strerror(errno);
	const BKeymap before;
	display_window_id picker = OpenPicker(2, 0x26);
	ClickAndWait(picker, CellCentre(6, 29));
	Display().Click(picker, kModify);

	display_window_id alert = WaitForShown("Keymap");
	// The picker waits for the alert before it tells anyone.
	EXPECT_TRUE(IsOpen("Select a character"));
	ExpectUpdatesSent(0);
	Display().PressKey(alert, 0x47); // Enter
	fApp.WaitIdle();

	EXPECT_TRUE(WaitUntilClosed("Keymap"));
	EXPECT_TRUE(WaitUntilClosed("Select a character"));
	ExpectUpdatesSent(1);
	EXPECT_TRUE(Differences(before, BKeymap()).empty());
}

} // namespace

namespace {

// The picker's search line and its results.
BString
SearchText(HeadlessApp& app, display_window_id picker)
{
	BString text;
	app.WithWindow(picker, [&](BWindow* window) {
		if (BTextControl* field =
				dynamic_cast<BTextControl*>(window->FindView("search")))
			text = field->Text();
	});
	return text;
}

BString
FirstResult(HeadlessApp& app, display_window_id picker)
{
	BString text;
	app.WithWindow(picker, [&](BWindow* window) {
		BListView* list = dynamic_cast<BListView*>(window->FindView("results"));
		if (list != NULL && list->CountItems() > 0) {
			GuiSearchItem* item = static_cast<GuiSearchItem*>(list->ItemAt(0));
			text << item->Character() << " " << item->Text();
		}
	});
	return text;
}

} // namespace

// The whole road without the mouse: type words of a name, Enter picks the
// best match (the search line closes, the grid shows its page), a second
// Enter is Modify.
TEST_F(PickerModifyTest, ACharacterFoundByNameGoesOnTheKeyWithTwoEnters)
{
	const uint32 kE = 0x29, kU = 0x2D, kR = 0x2A, kO = 0x2F, kP = 0x30;
	const uint32 kBackspace = 0x1E, kEnter = 0x47;
	display_window_id picker = OpenPicker();
	for (uint32 key : {kE, kU, kR, kP, kBackspace, kO})
		ASSERT_TRUE(fApp.PressKey(picker, key));
	EXPECT_EQ(SearchText(fApp, picker), "euro");
	EXPECT_EQ(FirstResult(fApp, picker), "\u20AC U+20AC  EURO SIGN");
	fApp.SaveScreenshot(picker, "picker-search");

	ASSERT_TRUE(fApp.PressKey(picker, kEnter));
	EXPECT_EQ(SearchText(fApp, picker), "") << "the search line stays open";
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : 8364 - 20AC");
	EXPECT_EQ(LabelText(picker, "lbl2"), "Page 12/88");
	EXPECT_EQ(LabelText(picker, "lbl4"), "U+20AC  EURO SIGN");
	ExpectUpdatesSent(0);

	ASSERT_TRUE(fApp.PressKey(picker, kEnter));
	EXPECT_TRUE(WaitUntilClosed("Select a character"));
	ExpectUpdatesSent(1);
	EXPECT_EQ(BKeymap().GetKey(0x4B, 2).GetUtf8(), 0x20AC);
}

// A surrogate code point is no character: a click, an arrow or a search
// onto one takes no pick for Modify, and the name line says why; an arrow
// off it picks again.
TEST_F(PickerModifyTest, ASurrogateCannotBePicked)
{
	const uint32 kLeft = 0x61, kRight = 0x63, kEnter = 0x47;
	const uint32 kD = 0x3E, kF = 0x3F;
	const BKeymap before;
	display_window_id picker = OpenPicker();
	auto expectRefused = [&](const char* name) {
		EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : none");
		EXPECT_EQ(LabelText(picker, "lbl4"),
			BString(name) << "  <surrogate>: half of a UTF-16 pair, not a"
							 " character, so no key can type it");
		ASSERT_TRUE(fApp.PressKey(picker, kEnter));
		ClickAndWait(picker, kModify);
		EXPECT_TRUE(IsOpen("Select a character"));
		ExpectUpdatesSent(0);
		EXPECT_TRUE(Differences(before, BKeymap()).empty());
	};

	// The block's first page: U+D800 is row 20, column 12 of page 74.
	ChooseBlock(picker, UnicodeTable().GetTableNum(0xD800));
	ClickAndWait(picker, CellCentre(20, 12));
	expectRefused("U+D800");
	fApp.SaveScreenshot(picker, "picker-surrogate-headless");

	ASSERT_TRUE(fApp.PressKey(picker, kLeft));
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : 55295 - D7FF");
	ASSERT_TRUE(fApp.PressKey(picker, kRight));
	expectRefused("U+D800");

	for (uint32 key : {kD, kF, kF, kF})
		ASSERT_TRUE(fApp.PressKey(picker, key));
	ASSERT_TRUE(fApp.PressKey(picker, kEnter));
	expectRefused("U+DFFF");
	ASSERT_TRUE(fApp.PressKey(picker, kRight));
	EXPECT_EQ(LabelText(picker, "lbl1"), "Selected : 57344 - E000");
	ClickAndWait(picker, kModify);
	EXPECT_TRUE(WaitUntilClosed("Select a character"));
	EXPECT_EQ(BKeymap().GetKey(0x4B, 2).GetUtf8(), 0xE000);
}
