// The character picker on a real X display (Xvfb and openbox), driven the
// way a user drives it: a character picked by a click and applied with
// "Modify", found afterwards in what `keymap -d` prints; and a jump to the
// "CJK Unified Ideographs" page through "Table" and the block chooser, and
// a pick there that shows a five-digit code and a long block name.
#include <ListView.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <Window.h>

#include <gtest/gtest.h>

#include "X11KeyTable.h"
#include "XSession.h"
#include "common/HeadlessApp.h"
#include "gui/GuiZorvelTablesView.h"

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using BPrivate::Framebuffer;

const int kModifyX = 655, kModifyY = 480;
const int kTableX = 345, kTableY = 484;
const int kSelectX = 170, kSelectY = 330;
const int kCjkBlock = 87;

// The centre of a cell of the grid, and its top left pixel inside the rules.
int
CellX(int column)
{
	return 20 + 20 * column;
}
int
CellY(int row)
{
	return 20 + 20 * row;
}

rgb_color
CellColour(const Framebuffer& shot, int row, int column)
{
	return Framebuffer::Unpack(shot.Pixel(20 * column + 11, 20 * row + 11));
}

// Whether the inside of the cell holds a glyph's dark ink.
bool
CellHasGlyph(const Framebuffer& shot, int row, int column)
{
	for (int y = 20 * row + 11; y <= 20 * row + 29; y++) {
		for (int x = 20 * column + 11; x <= 20 * column + 29; x++) {
			const rgb_color c = Framebuffer::Unpack(shot.Pixel(x, y));
			if (c.red < 100 && c.green < 100 && c.blue < 100)
				return true;
		}
	}
	return false;
}

// Captures the window until `seen` holds for the picture (true), or five
// seconds have passed (false); the last picture is left in `shot`.
bool
WaitForPicture(e2e::XSession& session, Window window, Framebuffer& shot,
	const std::function<bool(const Framebuffer&)>& seen)
{
	const auto deadline =
		std::chrono::steady_clock::now() + std::chrono::seconds(5);
	for (;;) {
		shot = session.Capture(window);
		if (shot.Width() > 0 && seen(shot))
			return true;
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
}

// Where the chooser shows the row of a block, in the window's content,
// with its list at its top or scrolled to its end: the same view laid out
// on the headless display, so the figure follows the list's font and row
// height.
BPoint
RowShown(int32 row, bool listAtEnd)
{
	HeadlessApp app(false);
	BWindow* window =
		new BWindow(BRect(50, 50, 280, 400), "Layout", B_TITLED_WINDOW, 0);
	window->AddChild(
		new ZorvelTablesView(BRect(0, 0, 230, 350), "ZorvelTablesView"));
	BPoint where;
	window->Lock();
	BListView* list = static_cast<BListView*>(window->FindView("Utf8Tables"));
	if (listAtEnd) {
		BScrollView* scroller =
			static_cast<BScrollView*>(window->FindView("scroll_tables"));
		BScrollBar* bar = scroller->ScrollBar(B_VERTICAL);
		float min, max;
		bar->GetRange(&min, &max);
		bar->SetValue(max);
	}
	BRect frame = list->ItemFrame(row);
	where = list->ConvertToScreen(
				BPoint(frame.left + 30, (frame.top + frame.bottom) / 2))
		- window->Frame().LeftTop();
	window->Quit();
	return where;
}

// The text of one cell (0-8) of a key line of `keymap -d`, without its
// padding.
std::string
DumpedCell(e2e::XSession& session, const std::string& key, int cell)
{
	e2e::RunResult dump = session.Run({"keymap", "-d"});
	EXPECT_EQ(dump.status, 0) << dump.errors;
	std::istringstream lines(dump.output);
	const std::string start = "Key " + key + " = ";
	for (std::string line; std::getline(lines, line);) {
		if (line.compare(0, start.size(), start) != 0)
			continue;
		std::string text = line.substr(start.size() + 21 * cell, 21);
		return text.substr(0, text.find_last_not_of(' ') + 1);
	}
	return "<no line for " + key + ">";
}

class PickerEndToEnd : public ::testing::Test {
protected:
	void SetUp() override
	{
		fSession.Start({"picker_demo", "2", "0x26"});
		fPicker = fSession.WaitForWindow("Select a character");
		ASSERT_NE(fPicker, 0u);
		fSession.Activate(fPicker);
		ASSERT_TRUE(WaitForPicture(
			fSession, fPicker, fShot, [](const Framebuffer& shot) {
				return CellColour(shot, 0, 0) == make_color(255, 140, 140);
			}));
	}

	e2e::XSession fSession;
	Window fPicker = 0;
	Framebuffer fShot;
};

TEST_F(PickerEndToEnd, PickedCharacterReachesTheSystemKeymap)
{
	// é, U+00E9, on page 1: row 6, column 29, in "Latin-1 Supplement".
	fSession.Click(fPicker, CellX(29), CellY(6));
	ASSERT_TRUE(
		WaitForPicture(fSession, fPicker, fShot, [](const Framebuffer& shot) {
			return Framebuffer::Unpack(shot.Pixel(206, 456))
				== make_color(140, 255, 210);
		}));
	fSession.SaveScreenshot(fShot, "picker-page1");

	fSession.Click(fPicker, kModifyX, kModifyY);
	EXPECT_TRUE(fSession.WaitForNoWindow("Select a character"));
	// The shift cell of the tab key.
	EXPECT_EQ(DumpedCell(fSession, "0x26", 1), "0xC3A9");
}

TEST_F(PickerEndToEnd, BlockChooserJumpsToTheIdeographs)
{
	const BPoint row = RowShown(kCjkBlock, true);
	fSession.Click(fPicker, kTableX, kTableY);
	Window chooser = fSession.WaitForWindow("Select a table");
	ASSERT_NE(chooser, 0u);
	fSession.Activate(chooser);
	// Far more wheel steps than the list has rows: its end is shown.
	for (int step = 0; step < 40; step++)
		fSession.Click(chooser, 100, 150, 5);
	fSession.Click(chooser, row.x, row.y);
	// The end of the list holds the longest block names; the selected
	// row's highlight shows right of its text.
	Framebuffer list;
	EXPECT_TRUE(WaitForPicture(fSession, chooser, list, [&](const auto& shot) {
		return Framebuffer::Unpack(shot.Pixel(180, row.y))
			== make_color(184, 184, 184);
	}));
	fSession.SaveScreenshot(list, "tables-end");
	fSession.Click(chooser, kSelectX, kSelectY);
	EXPECT_TRUE(fSession.WaitForNoWindow("Select a table"));

	// Page 27 starts in "CJK Unified Ideographs Extension A" (block 85);
	// U+4E00 is row 15, column 10.
	ASSERT_TRUE(
		WaitForPicture(fSession, fPicker, fShot, [](const Framebuffer& shot) {
			return CellColour(shot, 0, 0) == make_color(255, 200, 140)
				&& CellColour(shot, 15, 10) == make_color(140, 210, 255)
				&& Framebuffer::Unpack(shot.Pixel(206, 456))
				== make_color(140, 210, 255);
		}));
	fSession.SaveScreenshot(fShot, "picker-cjk");
	// DejaVu Sans has none of them: fallback fonts draw U+4E00 and the
	// Extension A ideograph U+4BF8 in the first cell.
	EXPECT_TRUE(CellHasGlyph(fShot, 15, 10));
	EXPECT_TRUE(CellHasGlyph(fShot, 0, 0));

	// The first cell of page 27, U+4BF8, lies in Extension A: a five-digit
	// code and one of the longest block names, shown on the block's first
	// page, 18, which starts in "Bopomofo Extended".
	fSession.Click(fPicker, CellX(0), CellY(0));
	ASSERT_TRUE(
		WaitForPicture(fSession, fPicker, fShot, [](const Framebuffer& shot) {
			return CellColour(shot, 0, 0) == make_color(140, 255, 210)
				&& Framebuffer::Unpack(shot.Pixel(206, 456))
				== make_color(255, 200, 140);
		}));
	fSession.SaveScreenshot(fShot, "picker-long-texts");
}

// The block chooser from the keyboard: "C" twice reaches "Cyrillic", Home
// the first row, "C" then "Combining Diacritical Marks" (block 6), and
// Enter is "Select": the picker shows that block's colour in its box.
TEST_F(PickerEndToEnd, TheBlockChooserFollowsHomeAndFirstLetters)
{
	fSession.Click(fPicker, kTableX, kTableY);
	Window chooser = fSession.WaitForWindow("Select a table");
	ASSERT_NE(chooser, 0u);
	fSession.Activate(chooser);
	for (uint8 key : {0x4E, 0x4E, 0x20, 0x4E})
		fSession.PressKey(BPrivate::KeyCodeToXKeycode(key));
	Framebuffer list;
	// Row 6's highlight, right of its text.
	EXPECT_TRUE(WaitForPicture(fSession, chooser, list, [&](const auto& shot) {
		return Framebuffer::Unpack(shot.Pixel(190, RowShown(6, false).y))
			== make_color(184, 184, 184);
	}));
	fSession.SaveScreenshot(list, "tables-type-ahead");
	fSession.PressKey(BPrivate::KeyCodeToXKeycode(0x47));
	EXPECT_TRUE(fSession.WaitForNoWindow("Select a table"));
	EXPECT_TRUE(
		WaitForPicture(fSession, fPicker, fShot, [](const Framebuffer& shot) {
			return Framebuffer::Unpack(shot.Pixel(206, 456))
				== make_color(170, 140, 255);
		}));
}

} // namespace

// A surrogate found by its code, then clicked, is no pick: "Modify" (Enter
// or a click) leaves the picker open and the keymap as it was; one arrow
// off it, Enter applies U+D7FF.
TEST_F(PickerEndToEnd, ASurrogateIsNoPickForModify)
{
	using BPrivate::KeyCodeToXKeycode;
	const unsigned kEnter = KeyCodeToXKeycode(0x47);
	const std::string before = DumpedCell(fSession, "0x26", 1);
	for (uint8 key : {0x3E, 0x19, 0x1B, 0x1B}) // "d800"
		fSession.PressKey(KeyCodeToXKeycode(key));
	fSession.CaptureSettled(fPicker, &fShot);
	fSession.PressKey(kEnter);
	// Page 74, whose High Surrogates start at row 20, column 12.
	ASSERT_TRUE(
		WaitForPicture(fSession, fPicker, fShot, [](const Framebuffer& shot) {
			return CellColour(shot, 20, 12) == make_color(140, 255, 210);
		}));
	fSession.PressKey(kEnter);
	fSession.Click(fPicker, CellX(13), CellY(20));
	fShot = fSession.CaptureSettled(fPicker);
	fSession.SaveScreenshot(fShot, "picker-surrogate");
	fSession.Click(fPicker, kModifyX, kModifyY);
	EXPECT_FALSE(fSession.WaitForNoWindow("Select a character", 500));
	EXPECT_EQ(DumpedCell(fSession, "0x26", 1), before);

	fSession.PressKey(KeyCodeToXKeycode(0x61)); // Left: U+D800
	fSession.PressKey(KeyCodeToXKeycode(0x61)); // Left: U+D7FF
	fSession.PressKey(kEnter);
	EXPECT_TRUE(fSession.WaitForNoWindow("Select a character"));
	EXPECT_EQ(DumpedCell(fSession, "0x26", 1), "0xED9FBF");
}
