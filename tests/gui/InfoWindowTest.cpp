// The "Key Mapping" window on the headless display: the texts of its lines,
// the windows its buttons open, and its refresh on 'UpLb'.
#include "InfoKeymapFixture.h"
#include "common/HeadlessApp.h"
#include "gui/GuiBroadcast.h"
#include "gui/GuiKeymapChange.h"
#include "gui/GuiZorvelInfoView.h"
#include "gui/GuiZorvelInfoWindow.h"
#include "model/keymap.h"

#include <Control.h>
#include <DesktopLayout.h>
#include <KeymapStore.h>
#include <KeymapWriter.h>
#include <StringView.h>
#include <XkbDeadKeys.h>
#include <xkbcommon/xkbcommon.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using BPrivate::display_window_id;
using BPrivate::kNoDisplayWindow;

namespace {

const BRect kInfoFrame(150, 250, 610, 585);

BChar
CharOfBytes(const char* bytes, int length)
{
	// Room for the longest entry; length must be 0 to 3.
	char buffer[3] = {};
	memcpy(buffer, bytes, length);
	BChar character;
	character.SetPascal(buffer, length);
	return character;
}

std::string
LineText(HeadlessApp& app, display_window_id id, const char* name)
{
	std::string text;
	EXPECT_TRUE(app.WithWindow(id, [&](BWindow* window) {
		BStringView* line = dynamic_cast<BStringView*>(window->FindView(name));
		// A failed ASSERT leaves only the lambda, so the caller then gets an empty string and the
		// test goes on.
		ASSERT_NE(line, nullptr) << name;
		text = line->Text();
	}));
	return text;
}

// The centre of the "Modify" button of line 0-9, in window coordinates.
BPoint
ModifyButtonOfLine(int line)
{
	return BPoint(10 + 405, 10 + 60 + 25 * line);
}

// The centre of the picker's cell of a code point on its first page.
BPoint
PickerCell(int code)
{
	// Rows hold 34 cells, 20 apart. 'B' is 66, so column 32 of row 1, at (660, 40).
	return BPoint(20 + 20 * (code % 34), 20 + 20 * (code / 34));
}

const BPoint kPickerModify(655, 480);

// The store holds `names` compiled from the system's XKB data as its base,
// with no change on it, as `keymap` records a desktop's layout.
void
StoreDesktopLayout(const BPrivate::XkbRuleNames& names)
{
	BPrivate::DesktopLayout layout;
	BString error;
	ASSERT_EQ(layout.Compile(names, &error), B_OK) << error.String();
	BPrivate::StoredKeymap stored;
	stored.text = BPrivate::WriteKeymapSource(layout.Base().data);
	stored.hasBase = true;
	stored.base = layout.Base();
	ASSERT_EQ(BPrivate::KeymapStore().Replace(stored, &error), B_OK)
		<< error.String();
}

std::string
TableLine(HeadlessApp& app, display_window_id id, int table)
{
	return LineText(app, id, ("lbl" + std::to_string(table)).c_str());
}

} // namespace

// Every dead keysym that X knows has a text a user reads; no other keysym
// has one.
TEST(InfoText, DeadKeyTexts)
{
	EXPECT_EQ(BPrivate::DeadKeyText(XKB_KEY_dead_acute), "dead acute");
	EXPECT_EQ(BPrivate::DeadKeyText(XKB_KEY_dead_abovering), "dead ring above");
	EXPECT_EQ(BPrivate::DeadKeyText(XKB_KEY_dead_belowdot), "dead dot below");
	EXPECT_EQ(
		BPrivate::DeadKeyText(XKB_KEY_dead_small_schwa), "dead small schwa");
	for (uint32 keysym = 0xFE00; keysym <= 0xFEFF; keysym++) {
		char name[64];
		const bool dead = xkb_keysym_get_name(keysym, name, sizeof(name)) > 0
			&& strncmp(name, "dead_", 5) == 0;
		EXPECT_EQ(BPrivate::DeadKeyText(keysym).Length() > 0, dead) << name;
	}
	for (uint32 keysym : {0u, uint32(XKB_KEY_a), uint32(XKB_KEY_Multi_key),
			 uint32(XKB_KEY_ISO_Level3_Shift)})
		EXPECT_EQ(BPrivate::DeadKeyText(keysym), "") << keysym;
}

TEST(InfoText, TableEntryTexts)
{
	struct Case {
		const char* bytes;
		int length;
		const char* text;
	};
	// The code is padded to 3 places in the ASCII form and to 9 in the multi-byte form, which puts
	// the dash in the same column in both. A lone 0xE9 is shown as a signed byte: 233 - 256 = -23.
	const Case cases[] = {
		{"", 0, "Not mapped"},
		{"a", 1, "UTF-8/ASCII Code 97  - \"a\""},
		{"~", 1, "UTF-8/ASCII Code 126 - \"~\""},
		{"\t", 1, "UTF-8/ASCII Code 9   - \"\t\""},
		{"\xE9", 1, "UTF-8/ASCII Code -23 - \"\xE9\""},
		{"\xC3\xA9", 2, "UTF-8 Code xC3xA9    - \"\xC3\xA9\""},
		{"\xE2\x82\xAC", 3, "UTF-8 Code xE2x82xAC - \"\xE2\x82\xAC\""},
	};
	for (const Case& c : cases) {
		EXPECT_EQ(ZorvelInfoView::RetrieveKeyFromKeymap(
					  CharOfBytes(c.bytes, c.length))
					  .String(),
			std::string(c.text))
			<< "for " << c.length << " bytes";
	}
}

TEST(InfoText, KeyIndexTexts)
{
	// The hexadecimal part has at least two digits, so 5 shows as 0x05.
	EXPECT_STREQ(ZorvelInfoView::KeyIndexText(30).String(),
		"Selected key index : 30 - 0x1E");
	EXPECT_STREQ(ZorvelInfoView::KeyIndexText(5).String(),
		"Selected key index : 5 - 0x05");
	EXPECT_STREQ(ZorvelInfoView::KeyIndexText(127).String(),
		"Selected key index : 127 - 0x7F");
}

TEST(InfoWindow, ShowsTheLinesOfAKey)
{
	// Cells: n s c o os C Cs Co Cos.
	LoadKeymapWithLines({"LShift = 0x3C", "RShift = 0x3C",
		"Key 0x3C = 'a' '~' 0x01 0xC3A9 0xE282AC 0x09 0xE9 '' ' '"});
	HeadlessApp app;
	new ZorvelInfoWindow(kInfoFrame, 0x3C);
	display_window_id id = app.Display().WaitForWindow("Key Mapping");
	ASSERT_NE(id, kNoDisplayWindow);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(app.Display().FrameOf(id), kInfoFrame);

	const char* const expected[] = {
		"Selected key index : 60 - 0x3C",
		"Modifier              : Right Shift",
		"Normal Map            : UTF-8/ASCII Code 97  - \"a\"",
		"Shift Map             : UTF-8/ASCII Code 126 - \"~\"",
		"Caps Map              : UTF-8/ASCII Code 9   - \"\t\"",
		"Caps Shift Map        : UTF-8/ASCII Code -23 - \"\xE9\"",
		"Option Map            : UTF-8 Code xC3xA9    - \"\xC3\xA9\"",
		"Option Shift Map      : UTF-8 Code xE2x82xAC - \"\xE2\x82\xAC\"",
		"Option Caps Map       : Not mapped",
		"Option Caps Shift Map : UTF-8/ASCII Code 32  - \" \"",
		"Control Map           : X makes control characters",
	};
	const char* const names[] = {"lblIndex", "lbl0", "lbl1", "lbl2", "lbl3",
		"lbl4", "lbl5", "lbl6", "lbl7", "lbl8", "lbl9"};
	for (int i = 0; i < 11; i++)
		EXPECT_EQ(LineText(app, id, names[i]), expected[i]) << names[i];

	app.WithWindow(id, [](BWindow* window) {
		BView* box = window->FindView("Box1");
		ASSERT_NE(box, nullptr);
		EXPECT_EQ(box->Frame(), BRect(10, 10, 450, 325));
		for (const char* name : {"lblIndex", "lbl0", "lbl9"}) {
			BFont font;
			window->FindView(name)->GetFont(&font);
			EXPECT_TRUE(font.IsFixed()) << name;
		}
	});
}

TEST(InfoWindow, UpLbRereadsTheKeymapIntoEveryDetailsWindow)
{
	LoadKeymapWithLines({"Key 0x3C = 'a' 'A' '' '' '' '' '' '' ''"});
	HeadlessApp app;
	new ZorvelInfoWindow(kInfoFrame, 0x3C);
	display_window_id first = app.Display().WaitForWindow("Key Mapping");
	ASSERT_TRUE(app.WaitIdle());
	new ZorvelInfoWindow(kInfoFrame, 0x3C);
	display_window_id second = app.Display().WaitForWindow("Key Mapping");
	ASSERT_NE(first, second);
	ASSERT_TRUE(app.WaitIdle());

	LoadKeymapWithLines(
		{"Menu = 0x3C", "Key 0x3C = 'b' 'A' '' '' '' '' '' '' ''"});
	PostToWindowsTitled("Key Mapping", 'UpLb');
	ASSERT_TRUE(app.WaitIdle());

	for (display_window_id id : {first, second}) {
		EXPECT_EQ(
			LineText(app, id, "lblIndex"), "Selected key index : 60 - 0x3C");
		EXPECT_EQ(LineText(app, id, "lbl0"), "Modifier              : Menu");
		EXPECT_EQ(LineText(app, id, "lbl1"),
			"Normal Map            : UTF-8/ASCII Code 98  - \"b\"");
		EXPECT_EQ(LineText(app, id, "lbl9"),
			"Control Map           : X makes control characters");
	}
}

// Line k's button opens the picker for table k and this key: a character
// picked there and applied shows up on line k alone. The control line's
// button is off: a click there opens nothing, and the table stays.
TEST(InfoWindow, EachTableButtonOpensThePickerForItsTable)
{
	LoadKeymapWithLines({"Key 0x3C = '' '' 0x01 '' '' '' '' '' ''"});
	HeadlessApp app;
	new ZorvelInfoWindow(kInfoFrame, 0x3C);
	display_window_id info = app.Display().WaitForWindow("Key Mapping");
	ASSERT_TRUE(app.WaitIdle());

	app.Display().Click(info, ModifyButtonOfLine(9));
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(app.Display().FindWindow("Select a character"), kNoDisplayWindow);
	for (int table = 1; table <= 8; table++) {
		app.Display().Click(info, ModifyButtonOfLine(table));
		ASSERT_TRUE(app.WaitIdle());
		display_window_id picker =
			app.Display().FindWindow("Select a character");
		ASSERT_NE(picker, kNoDisplayWindow) << "table " << table;
		EXPECT_EQ(app.Display().FrameOf(picker), BRect(50, 50, 750, 570));
		app.Display().Click(picker, PickerCell('A' + table));
		ASSERT_TRUE(app.WaitIdle());
		app.Display().Click(picker, kPickerModify);
		ASSERT_TRUE(app.WaitIdle());
		ASSERT_EQ(
			app.Display().FindWindow("Select a character"), kNoDisplayWindow);
	}

	for (int table = 1; table <= 8; table++) {
		std::string text = TableLine(app, info, table);
		std::string tail = "UTF-8/ASCII Code " + std::to_string('A' + table)
			+ "  - \"" + char('A' + table) + "\"";
		EXPECT_EQ(text.substr(24), tail) << "table " << table;
	}
	// The model keeps the table that X does not use.
	EXPECT_EQ(BKeymap().GetKey(0x3C, 9).GetUtf8(), 1);
}

// A level where the desktop's layout types a dead key shows it, until a
// change gives that cell a character or the key a role.
TEST(InfoWindow, RowsShowTheDesktopsDeadKeys)
{
	struct Case {
		const char* layout;
		const char* variant;
		int key;
		// Tables 1-8 after the prefix.
		const char* tables[8];
	};
	const char* const kNotMapped = "Not mapped";
	const Case cases[] = {
		// The key right of ß.
		{"de", "", 0x1D,
			{"dead acute", "dead grave", "dead acute", "dead grave",
				"dead cedilla", "dead ogonek", "dead cedilla", "dead ogonek"}},
		// The key left of 1.
		{"de", "", 0x11,
			{"dead circumflex", "UTF-8 Code xC2xB0    - \"\xC2\xB0\"",
				"dead circumflex", "UTF-8 Code xC2xB0    - \"\xC2\xB0\"",
				"UTF-8 Code xE2x80xB2 - \"\xE2\x80\xB2\"",
				"UTF-8 Code xE2x80xB3 - \"\xE2\x80\xB3\"",
				"UTF-8 Code xE2x80xB2 - \"\xE2\x80\xB2\"",
				"UTF-8 Code xE2x80xB3 - \"\xE2\x80\xB3\""}},
		// The apostrophe key.
		{"us", "intl", 0x46,
			{"dead acute", "dead diaeresis", "dead acute", "dead diaeresis",
				"UTF-8/ASCII Code 39  - \"'\"", "UTF-8/ASCII Code 34  - \"\"\"",
				"UTF-8/ASCII Code 39  - \"'\"",
				"UTF-8/ASCII Code 34  - \"\"\""}},
		// Empty cells where the desktop types no dead key: the Menu key.
		{"us", "", 0x68,
			{kNotMapped, kNotMapped, kNotMapped, kNotMapped, kNotMapped,
				kNotMapped, kNotMapped, kNotMapped}},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(std::string(test.layout) + "(" + test.variant + ")");
		StoreDesktopLayout({"evdev", "pc105", test.layout, test.variant, ""});
		HeadlessApp app;
		new ZorvelInfoWindow(kInfoFrame, test.key);
		display_window_id id = app.Display().WaitForWindow("Key Mapping");
		ASSERT_NE(id, kNoDisplayWindow);
		ASSERT_TRUE(app.WaitIdle());
		for (int table = 1; table <= 8; table++)
			EXPECT_EQ(
				TableLine(app, id, table).substr(24), test.tables[table - 1])
				<< "table " << table;
	}

	// A character in the normal table, then a role for the key.
	StoreDesktopLayout({"evdev", "pc105", "de", "", ""});
	BKeymap keymap;
	keymap.SetKey(0x1D, 1, CharOfBytes("x", 1));
	ASSERT_TRUE(ApplyKeymapChange(keymap).ok);
	HeadlessApp app;
	new ZorvelInfoWindow(kInfoFrame, 0x1D);
	display_window_id id = app.Display().WaitForWindow("Key Mapping");
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(TableLine(app, id, 1).substr(24), "UTF-8/ASCII Code 120 - \"x\"");
	EXPECT_EQ(TableLine(app, id, 2).substr(24), "dead grave");
	keymap = BKeymap();
	keymap.SetModifier(12, 0x1D);
	ASSERT_TRUE(ApplyKeymapChange(keymap).ok);
	PostToWindowsTitled("Key Mapping", 'UpLb');
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(LineText(app, id, "lbl0"), "Modifier              : Menu");
	EXPECT_EQ(TableLine(app, id, 2).substr(24), kNotMapped);
}

TEST(InfoWindow, ModifierButtonOpensTheChooserForThisKey)
{
	LoadKeymapWithLines({"LShift = 0x4B"});
	HeadlessApp app;
	new ZorvelInfoWindow(kInfoFrame, 0x4B);
	display_window_id info = app.Display().WaitForWindow("Key Mapping");
	ASSERT_TRUE(app.WaitIdle());
	app.Display().Click(info, ModifyButtonOfLine(0));
	ASSERT_TRUE(app.WaitIdle());

	display_window_id chooser = app.Display().FindWindow("Choose a modifier");
	ASSERT_NE(chooser, kNoDisplayWindow);
	EXPECT_EQ(app.Display().FrameOf(chooser), BRect(350, 150, 630, 530));
	EXPECT_EQ(app.Display().FindWindow("Select a character"), kNoDisplayWindow);
	app.WithWindow(chooser, [](BWindow* window) {
		BControl* leftShift =
			dynamic_cast<BControl*>(window->FindView("LeftShift"));
		ASSERT_NE(leftShift, nullptr);
		EXPECT_EQ(leftShift->Value(), B_CONTROL_ON);
	});
}

namespace {

// Raw key codes, not characters; PressKey takes the held modifier key as a raw code too.
const uint32 kTab = 0x26, kEnter = 0x47, kSpace = 0x5e, kEscape = 0x01;
const uint32 kDown = 0x62, kRight = 0x63, kLeftShift = 0x4b;

} // namespace

// Without the mouse: Tab to a line's button, Enter opens the picker, the
// arrows pick 'A' and Enter applies it; Shift+Tab back to the modifier
// line, Space opens the chooser, Tab and Space choose Caps Lock, Enter
// applies it; Escape closes the window.
TEST(InfoWindow, TheKeyboardAloneChangesACharacterAndARole)
{
	LoadKeymapWithLines({"Key 0x3C = '' '' '' '' '' '' '' '' ''",
		"CapsLock = 0x3B", "LShift = 0x4B"});
	HeadlessApp app;
	new ZorvelInfoWindow(kInfoFrame, 0x3C);
	display_window_id info = app.Display().WaitForWindow("Key Mapping");
	ASSERT_TRUE(app.WaitIdle());

	ASSERT_TRUE(app.PressKey(info, kTab));
	ASSERT_TRUE(app.PressKey(info, kTab));
	ASSERT_TRUE(app.PressKey(info, kEnter));
	display_window_id picker = app.Display().FindWindow("Select a character");
	ASSERT_NE(picker, kNoDisplayWindow);
	ASSERT_TRUE(app.PressKey(picker, kDown));
	// Down moves one row of 34 cells from cell 0, and 'A' - 34 = 31 steps to the right then end on
	// 65, which is 'A'.
	ASSERT_TRUE(app.PressKey(picker, kRight, 0, 'A' - 34));
	ASSERT_TRUE(app.PressKey(picker, kEnter));
	ASSERT_EQ(app.Display().FindWindow("Select a character"), kNoDisplayWindow);
	EXPECT_EQ(
		LineText(app, info, "lbl2").substr(24), "UTF-8/ASCII Code 65  - \"A\"");
	EXPECT_EQ(LineText(app, info, "lbl1").substr(24), "Not mapped");

	ASSERT_TRUE(app.PressKey(info, kTab, kLeftShift));
	ASSERT_TRUE(app.PressKey(info, kTab, kLeftShift));
	ASSERT_TRUE(app.PressKey(info, kSpace));
	display_window_id chooser = app.Display().FindWindow("Choose a modifier");
	ASSERT_NE(chooser, kNoDisplayWindow);
	// The key has no role yet, so the chooser starts on its first entry and one Tab reaches Caps
	// Lock. Tab only moves the focus; Space makes the choice.
	ASSERT_TRUE(app.PressKey(chooser, kTab));
	ASSERT_TRUE(app.PressKey(chooser, kSpace));
	ASSERT_TRUE(app.PressKey(chooser, kEnter));
	ASSERT_EQ(app.Display().FindWindow("Choose a modifier"), kNoDisplayWindow);
	EXPECT_EQ(LineText(app, info, "lbl0"), "Modifier              : Caps Lock");

	// Sent after both changes have been checked, because the lines can be read only while the
	// window is open.
	ASSERT_TRUE(app.PressKey(info, kEscape));
	EXPECT_EQ(app.Display().FindWindow("Key Mapping"), kNoDisplayWindow);
}

// The dialogs take back the last change from the keyboard, and every
// details window shows the keymap it leaves.
TEST(InfoWindow, ControlZUndoesAndControlShiftZRedoesTheLastChange)
{
	LoadKeymapWithLines({"Key 0x3C = 'a' 'A' 'A' 'a' 'a' 'A' 'A' 'a' 0x01"});
	BKeymap keymap;
	keymap.SetKey(0x3C, 1, CharOfBytes("q", 1));
	const KeymapStatus changed = ApplyKeymapChange(keymap);
	ASSERT_TRUE(changed.ok) << changed.reason.String();
	HeadlessApp app;
	new ZorvelInfoWindow(kInfoFrame, 0x3C);
	display_window_id id = app.Display().WaitForWindow("Key Mapping");
	ASSERT_NE(id, kNoDisplayWindow);
	ASSERT_TRUE(app.WaitIdle());
	const uint32 kLeftControl = 0x5C, kZ = 0x4C;
	struct Step {
		std::vector<uint32> held;
		char shown;
	};
	for (const Step& step :
		{Step{{kLeftControl}, 'a'}, Step{{kLeftControl, kLeftShift}, 'q'}}) {
		for (uint32 key : step.held)
			app.Display().KeyDown(id, key);
		app.Display().PressKey(id, kZ);
		for (uint32 key : step.held)
			app.Display().KeyUp(id, key);
		ASSERT_TRUE(app.WaitIdle());
		EXPECT_EQ(LineText(app, id, "lbl1"),
			std::string("Normal Map            : UTF-8/ASCII Code ")
				+ (step.shown == 'a' ? "97 " : "113") + " - \"" + step.shown
				+ "\"");
		EXPECT_EQ(BKeymap().GetKey(0x3C, 1).GetUtf8(), step.shown);
	}
	EXPECT_EQ(app.Display().FindWindow("Keymap"), kNoDisplayWindow);
}

// "Reset Key" gives the key the cells and the role of the desktop's layout
// (here the built-in one), and is a step that Undo takes back.
TEST(InfoWindow, ResetKeyGivesBackTheDesktopsCellsAndRoleAsOneStep)
{
	LoadKeymapWithLines(
		{"Menu = 0x3C", "Key 0x3C = 'q' 'Q' 'Q' 'q' 0xC3A9 'Q' 'Q' 'q' 0x01"});
	const std::string changed = DumpedKeymap();
	HeadlessApp app;
	new ZorvelInfoWindow(kInfoFrame, 0x3C);
	display_window_id id = app.Display().WaitForWindow("Key Mapping");
	ASSERT_NE(id, kNoDisplayWindow);
	ASSERT_TRUE(app.WaitIdle());
	// The button (340, 15, 430, 35) in the box at (10, 10).
	app.Display().Click(id, BPoint(395, 35));
	ASSERT_TRUE(app.WaitIdle());

	const BKeymap base = BKeymap::DesktopBase();
	const BKeymap now;
	for (int table = 1; table <= BKeymap::kTableCount; table++)
		EXPECT_EQ(now.GetKey(0x3C, table).GetUtf8(),
			base.GetKey(0x3C, table).GetUtf8())
			<< "table " << table;
	EXPECT_EQ(now.ModifierNum(0x3C), base.ModifierNum(0x3C));
	EXPECT_EQ(LineText(app, id, "lbl1"),
		std::string("Normal Map            : ")
			+ ZorvelInfoView::RetrieveKeyFromKeymap(base.GetKey(0x3C, 1))
				  .String());
	EXPECT_EQ(LineText(app, id, "lbl0"),
		std::string("Modifier              : ")
			+ base.ModifierName(0x3C).String());

	ASSERT_TRUE(UndoOrRedo(kUndoKeymapChange));
	EXPECT_EQ(DumpedKeymap(), changed);
}
