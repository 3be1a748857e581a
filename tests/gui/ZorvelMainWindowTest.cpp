// The main window on the headless display: the backup taken at start, the
// key grid's polls, its cells and clicks, and the menus.
#include <gtest/gtest.h>

#include <Alert.h>
#include <Button.h>
#include <Application.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <StringView.h>
#include <TextView.h>
#include <Window.h>

#include "common/BlockedTmpName.h"
#include "common/CommandOutput.h"
#include "common/HeadlessApp.h"
#include "gui/GuiZorvelWindow.h"
#include "model/keymap.h"
#include "model/keymap_commands.h"
#include "model/keymap_runner.h"
#include "common/WaitUntil.h"
#include <ZorvelVersion.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using BPrivate::display_window_id;
using BPrivate::HeadlessDisplay;
using BPrivate::kNoDisplayWindow;

namespace {

const char* const kBackupPath = "/tmp/ZorvelBackupKeymap.txt";
// The grid's origin in the main window: content view (0, 19), box (10, 10),
// grid (10, 10).
const BPoint kGridOrigin(20, 39);
const rgb_color kUnlit = {50, 150, 25, 255};
const rgb_color kLit = {250, 210, 0, 255};
// Presses an alert's default button.
const uint32 kEnter = 0x47;

std::string
FileText(const char* path)
{
	// A file that cannot be opened gives an empty string, so a missing backup shows up as a failed
	// comparison.
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

// The cell of a key in grid coordinates, 16 keys to a row. Both edges belong to the cell, so it is
// 16 pixels wide with a gap of 3 before the next. Key 0x12 is 18, thus column 2 of row 1: left 15
// + 38 = 53, top 15 + 19 = 34, right 68, bottom 49.
BRect
CellOf(int key)
{
	float left = 15 + 19 * (key % 16);
	float top = 15 + 19 * (key / 16);
	return BRect(left, top, left + 15, top + 15);
}

// Colours are compared as this text so that a failure prints their components; alpha is left out
// of the comparison.
std::string
Describe(rgb_color c)
{
	return "(" + std::to_string(c.red) + "," + std::to_string(c.green) + ","
		+ std::to_string(c.blue) + ")";
}

std::string
AlertText(HeadlessApp& app, display_window_id id)
{
	std::string text;
	app.WithWindow(id, [&text](BWindow* window) {
		// The cast is unchecked, so the id must be that of an alert.
		text = static_cast<BAlert*>(window)->TextView()->Text();
	});
	return text;
}

// The window titled `title` once it is shown (input before that is lost).
display_window_id
WaitForShownWindow(HeadlessDisplay& display, const char* title)
{
	display_window_id id = display.WaitForWindow(title);
	if (id == kNoDisplayWindow
		|| !WaitUntil([&] { return display.IsShown(id); }))
		return kNoDisplayWindow;
	return id;
}

class MainWindow : public ::testing::Test {
protected:
	void SetUp() override
	{
		// There is no wait before the checks below: the constructor has to return with the window
		// already on the display and shown. A failed assertion here keeps the test's body from
		// running.
		new ZorvelWindow(BRect(20, 20, 400, 320));
		fWindow = fDisplay->FindWindow("Zorvel");
		ASSERT_NE(kNoDisplayWindow, fWindow);
		ASSERT_TRUE(fDisplay->IsShown(fWindow));
		ASSERT_TRUE(fDisplay->WaitIdle(fWindow));
	}

	// True when the application ended with every window gone.
	bool WaitForEnd()
	{
		return WaitUntil([this] { return fDisplay->Windows().empty(); });
	}

	BWindow* Window(display_window_id id) const
	{
		// NULL when the looper is not a window.
		return dynamic_cast<BWindow*>(fDisplay->LooperOf(id));
	}

	std::string TextOf(display_window_id id, const char* name)
	{
		std::string text = "<no window>";
		fApp.WithWindow(id, [&](BWindow* window) {
			BStringView* view =
				dynamic_cast<BStringView*>(window->FindView(name));
			text = view != NULL ? view->Text() : "<no view>";
		});
		return text;
	}

	std::string HeldText() { return TextOf(fWindow, "lbl2"); }

	// Holds `keys` and sends the main window one message of kind `code`.
	void Send(uint32 code, std::initializer_list<uint8> keys)
	{
		// The keys are set before the message is posted, because the poll reads whatever is held
		// when the window handles the message.
		fDisplay->SetHeldKeys(keys);
		Window(fWindow)->PostMessage(code);
		ASSERT_TRUE(fDisplay->WaitIdle(fWindow));
	}

	rgb_color GridPixel(float x, float y) const
	{
		return fDisplay->PixelAt(fWindow, kGridOrigin.x + x, kGridOrigin.y + y);
	}

	// Every cell, at its four corners, lit exactly when its key is in `lit`.
	void ExpectCells(const std::set<int>& lit) const
	{
		for (int key = 0; key < 128; key++) {
			BRect cell = CellOf(key);
			rgb_color want = lit.count(key) ? kLit : kUnlit;
			// The right and bottom edges are pixels of the cell itself, so a cell drawn one pixel
			// short fails here.
			for (BPoint corner : {cell.LeftTop(), cell.RightBottom(),
					 BPoint(cell.right, cell.top),
					 BPoint(cell.left, cell.bottom)}) {
				rgb_color got = GridPixel(corner.x, corner.y);
				EXPECT_EQ(Describe(want), Describe(got))
					<< "key " << key << " at " << corner.x << "," << corner.y;
			}
		}
	}

	// Invokes the item as a click on it does.
	void InvokeMenuItem(const char* label)
	{
		bool found = false;
		fApp.WithWindow(fWindow, [&](BWindow* window) {
			BMenuBar* bar =
				dynamic_cast<BMenuBar*>(window->FindView("MenuBar"));
			for (int32 i = 0; bar != NULL && i < bar->CountItems(); i++) {
				BMenu* menu = bar->ItemAt(i)->Submenu();
				BMenuItem* item = menu != NULL ? menu->FindItem(label) : NULL;
				if (item != NULL && !found) {
					// Invoking only sends the item's message; callers must still wait for its
					// effect. Once one item is found, later ones with the same label are left
					// alone.
					item->Invoke();
					found = true;
				}
			}
		});
		ASSERT_TRUE(found) << label;
	}

	// The application is declared first because the initializer of fDisplay uses it, and members
	// are initialized in this order.
	HeadlessApp fApp;
	HeadlessDisplay* fDisplay = &fApp.Display();
	display_window_id fWindow = kNoDisplayWindow;
};

TEST_F(MainWindow, StartsWithEveryCellUnlitAndNoKeyListed)
{
	EXPECT_EQ("No key(s) pressed", HeldText());
	EXPECT_EQ("Key(s) pressed hex value :", TextOf(fWindow, "lbl1"));
	EXPECT_EQ(
		"Click over a key to see the keymap info", TextOf(fWindow, "lbl3"));
	ExpectCells({});
}

// Stands a keymap command in for the real one (beside this test) that
// waits half a second before it does its work.
class SlowKeymap {
public:
	SlowKeymap()
	{
		char self[4096];
		const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
		const std::string binary(self, length > 0 ? length : 0);
		const std::string folder =
			std::string(getenv("XDG_CONFIG_HOME")) + "/slow-keymap";
		mkdir(folder.c_str(), 0700);
		const std::string script = folder + "/keymap";
		std::ofstream(script)
			<< "#!/bin/sh\nsleep 0.5\nexec '"
			<< binary.substr(0, binary.rfind('/')) << "/keymap' \"$@\"\n";
		chmod(script.c_str(), 0700);
		SetKeymapFolderForTesting(folder.c_str());
	}
	~SlowKeymap() { SetKeymapFolderForTesting(nullptr); }
};

// The window shows without waiting for the backup, and handles the user's
// first click only once the backup is whole.
TEST(MainWindowStart, ReplacesTheBackupBeforeTheWindowTakesInput)
{
	unlink(kBackupPath);
	std::ofstream(kBackupPath) << "left by an earlier run\n";
	const SlowKeymap slow;
	HeadlessApp app;
	HeadlessDisplay& display = app.Display();
	new ZorvelWindow(BRect(20, 20, 400, 320));
	const display_window_id main = display.FindWindow("Zorvel");
	EXPECT_TRUE(display.IsShown(main));
	EXPECT_TRUE(CommandOutput("keymap -d") != FileText(kBackupPath))
		<< "the window waited for the backup to show";

	display.Click(main, kGridOrigin + BPoint(20, 20));
	EXPECT_NE(kNoDisplayWindow, display.WaitForWindow("Key Mapping"));
	EXPECT_TRUE(CommandOutput("keymap -d") == FileText(kBackupPath))
		<< "the click was handled before the backup was whole";
}

// Held keys and the text expected for them. The text lists keys by ascending code, not in the
// order held: {0x4B, 0x12} is expected as "18 - 0x12; 75 - 0x4B".
struct HeldCase {
	std::vector<uint8> keys;
	const char* text;
};

class MainWindowHeld : public MainWindow,
					   public ::testing::WithParamInterface<HeldCase> {};

TEST_P(MainWindowHeld, LightsExactlyTheHeldCellsAndListsThem)
{
	fDisplay->SetHeldKeys(GetParam().keys);
	Window(fWindow)->PostMessage(B_KEY_DOWN);
	ASSERT_TRUE(fDisplay->WaitIdle(fWindow));
	EXPECT_EQ(GetParam().text, HeldText());
	ExpectCells(std::set<int>(GetParam().keys.begin(), GetParam().keys.end()));
}

INSTANTIATE_TEST_SUITE_P(Keys, MainWindowHeld,
	::testing::Values(HeldCase{{0x12}, "18 - 0x12"},
		HeldCase{{0x4B, 0x12}, "18 - 0x12; 75 - 0x4B"},
		HeldCase{{0x00}, "0 - 0x00"}, HeldCase{{0x7F}, "127 - 0x7F"}),
	[](const ::testing::TestParamInfo<HeldCase>& caseInfo) {
		// Test names may hold only letters, digits and underscores, so the keys are joined without
		// separators: {0x4B, 0x12} becomes Key75Key18.
		std::string name;
		for (uint8 key : caseInfo.param.keys)
			name += "Key" + std::to_string(key);
		return name;
	});

// However many keys are held, their list keeps its font: it starts in the
// pixels it has with one key held and runs on to the grid's right edge,
// which clips it (the line's frame reaches 10 pixels past the grid).
TEST_F(MainWindow, TheHeldKeysKeepTheirFontAndAreClippedAtTheGrid)
{
	// The line in the window: grid (20, 39), line (10, 200, 340, 210); the
	// grid ends at 20 + 330.
	const BRect line(30, 239, 360, 249);
	const int32 gridRight = 350;
	const auto pixels = [&](int32 right) {
		std::vector<std::string> row;
		for (int32 y = line.top; y <= line.bottom; y++) {
			for (int32 x = line.left; x <= right; x++)
				row.push_back(Describe(fDisplay->PixelAt(fWindow, x, y)));
		}
		return row;
	};
	const auto inkIn = [&](int32 left, int32 right) {
		for (int32 y = line.top; y <= line.bottom; y++) {
			for (int32 x = left; x <= right; x++) {
				const rgb_color c = fDisplay->PixelAt(fWindow, x, y);
				if (c.red + c.green + c.blue < 3 * 140)
					return true;
			}
		}
		return false;
	};
	const int32 first = line.left + be_plain_font->StringWidth("100 - 0x64");

	Send(B_KEY_DOWN, {100});
	const std::vector<std::string> alone = pixels(first - 1);
	for (const std::vector<uint8>& held :
		{std::vector<uint8>{100, 101, 102, 103, 104, 105, 106},
			std::vector<uint8>{
				100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111}}) {
		fDisplay->SetHeldKeys(held);
		Window(fWindow)->PostMessage(B_KEY_DOWN);
		ASSERT_TRUE(fDisplay->WaitIdle(fWindow));
		EXPECT_EQ(alone, pixels(first - 1)) << held.size() << " keys";
		EXPECT_TRUE(inkIn(gridRight - 4, gridRight)) << held.size() << " keys";
		EXPECT_FALSE(inkIn(gridRight + 1, line.right))
			<< held.size() << " keys";
	}
	fApp.SaveScreenshot(fWindow, "main-twelve-keys-held");
}

TEST_F(MainWindow, TheCellOfKey0x12IsLitEdgeToEdgeAndNothingAroundIt)
{
	Send(B_KEY_DOWN, {0x12});
	const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
	// The lit cell covers x 53 to 68 and y 34 to 49. The first two checks take its opposite
	// corners, the other four the pixels just left, right, above and below it.
	EXPECT_EQ(Describe(kLit), Describe(GridPixel(53, 34)));
	EXPECT_EQ(Describe(kLit), Describe(GridPixel(68, 49)));
	EXPECT_EQ(Describe(panel), Describe(GridPixel(52, 34)));
	EXPECT_EQ(Describe(panel), Describe(GridPixel(69, 49)));
	EXPECT_EQ(Describe(panel), Describe(GridPixel(53, 33)));
	EXPECT_EQ(Describe(panel), Describe(GridPixel(68, 50)));
}

// A poll puts on the screen only what it changed: the cells whose key went
// down or up, and the list.
TEST_F(MainWindow, APollPresentsOnlyTheCellsThatChangedAndTheList)
{
	Send(B_KEY_DOWN, {0x3C});
	fDisplay->TakePresentedRegion(fWindow);
	Send(B_KEY_DOWN, {0x3D});
	const BPrivate::PixelRegion region = fDisplay->TakePresentedRegion(fWindow);
	auto shows = [&](BPoint grid) {
		const BPoint at = kGridOrigin + grid;
		for (const BPrivate::PixelRect& rect : region.Rects()) {
			if (at.x >= rect.left && at.x < rect.right && at.y >= rect.top
				&& at.y < rect.bottom)
				return true;
		}
		return false;
	};
	EXPECT_TRUE(shows(CellOf(0x3C).LeftTop()));
	EXPECT_TRUE(shows(CellOf(0x3D).RightBottom()));
	EXPECT_TRUE(shows(BPoint(12, 205)));
	EXPECT_FALSE(shows(CellOf(0x3E).LeftTop()));
	EXPECT_FALSE(shows(CellOf(0x00).LeftTop()));
	ExpectCells({0x3D});
}

TEST_F(MainWindow, EachKeyDownOrModifiersChangePollsOnceAndKeyUpsNever)
{
	Send(B_KEY_DOWN, {0x12});
	EXPECT_EQ("18 - 0x12", HeldText());
	// The held key changes along with the key-up, so a poll made by mistake would show as "75 -
	// 0x4B" in the label.
	Send(B_KEY_UP, {0x4B});
	Send(B_UNMAPPED_KEY_UP, {0x4B});
	EXPECT_EQ("18 - 0x12", HeldText());
	Send(B_MODIFIERS_CHANGED, {0x4B});
	EXPECT_EQ("75 - 0x4B", HeldText());
	Send(B_UNMAPPED_KEY_DOWN, {0x3C});
	EXPECT_EQ("60 - 0x3C", HeldText());
}

TEST(MainWindowPolls, OnePollPerKeyDownOrModifiersChangeAndNoneForKeyUps)
{
	HeadlessApp app(false);
	HeadlessDisplay& display = app.Display();
	new ZorvelWindow(BRect(20, 20, 400, 320));
	display_window_id id = display.FindWindow("Zorvel");
	BLooper* window = display.LooperOf(id);
	display.SetHeldKeys({0x12});
	// Anything the window still does on opening must finish first, or its queries would be counted
	// for the first case.
	ASSERT_TRUE(display.WaitIdle(id));

	const struct {
		uint32 code;
		int polls;
	} kCases[] = {{B_KEY_DOWN, 1}, {B_UNMAPPED_KEY_DOWN, 1},
		{B_MODIFIERS_CHANGED, 1}, {B_KEY_UP, 0}, {B_UNMAPPED_KEY_UP, 0}};
	for (const auto& message : kCases) {
		// The counter keeps running, so each case looks at the difference its own message makes.
		int before = display.KeyInfoQueries();
		window->PostMessage(message.code);
		ASSERT_TRUE(display.WaitIdle(id));
		EXPECT_EQ(message.polls, display.KeyInfoQueries() - before)
			<< message.code;
	}

	// Shift down and up, A down and up, through the display's input; then
	// the keys that navigate the dialogs (Tab, Escape, Enter, Space, an
	// arrow, Page Down), which the grid keeps: each polls once and no view
	// takes the focus.
	int before = display.KeyInfoQueries();
	for (uint32 key : {0x4B, 0x3C, 0x26, 0x01, 0x47, 0x5E, 0x62, 0x36}) {
		display.KeyDown(id, key);
		display.KeyUp(id, key);
	}
	ASSERT_TRUE(display.WaitIdle(id));
	// Eight keys make nine polls: Shift changes the modifiers when pressed and again when
	// released, while the other seven poll on their key-down only.
	EXPECT_EQ(9, display.KeyInfoQueries() - before);
	BWindow* main = dynamic_cast<BWindow*>(window);
	ASSERT_NE(main, nullptr);
	// The window runs in its own thread, so its focus is read under its lock.
	ASSERT_TRUE(main->Lock());
	EXPECT_EQ(main->CurrentFocus(), nullptr);
	main->Unlock();
}

TEST_F(MainWindow, ReleasingEveryKeyKeepsTheLastCombination)
{
	// Shift down, A down, A up, Shift up, through the display's input.
	// Each poll reads the keys held when its message is handled.
	const struct {
		std::vector<uint8> held;
		uint8 key;
		bool down;
	} kSteps[] = {{{0x4B}, 0x4B, true}, {{0x4B, 0x3C}, 0x3C, true},
		{{0x4B}, 0x3C, false}, {{}, 0x4B, false}};
	// The second step lists both keys. A's release must not poll, or the list would shrink to
	// Shift alone, and Shift's release finds no key held, which must leave the text and the lit
	// cells as they were.
	for (const auto& step : kSteps) {
		fDisplay->SetHeldKeys(step.held);
		if (step.down)
			fDisplay->KeyDown(fWindow, step.key);
		else
			fDisplay->KeyUp(fWindow, step.key);
		ASSERT_TRUE(fDisplay->WaitIdle(fWindow));
	}
	EXPECT_EQ("60 - 0x3C; 75 - 0x4B", HeldText());
	ExpectCells({0x3C, 0x4B});
}

// The points sit on cell edges: key 0 covers 15 to 30, so x = 31 falls in the gap and 34 begins
// key 1. Key 127 is column 15 of row 7, whose bottom right pixel is (315, 163).
struct ClickCase {
	BPoint where; // grid coordinates
	int key; // -1: no details window
};

class MainWindowClick : public MainWindow,
						public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MainWindowClick, OpensTheDetailsOfTheCellUnderThePoint)
{
	// Clicks take window coordinates, so the grid point (15, 15) is sent as (35, 54).
	fDisplay->Click(fWindow, GetParam().where + kGridOrigin);
	if (GetParam().key < 0) {
		// Everything must be idle before looking, since a details window that is merely late would
		// pass for none.
		ASSERT_TRUE(fDisplay->WaitAllIdle());
		EXPECT_EQ(kNoDisplayWindow, fDisplay->FindWindow("Key Mapping"));
		return;
	}
	// Shown: its constructor has built every view (on the main window's
	// thread) before the test reads one.
	display_window_id details = WaitForShownWindow(*fDisplay, "Key Mapping");
	ASSERT_NE(kNoDisplayWindow, details);
	ASSERT_TRUE(fDisplay->WaitIdle(details));
	char expected[64];
	snprintf(expected, sizeof expected, "Selected key index : %d - 0x%02X",
		GetParam().key, GetParam().key);
	EXPECT_EQ(expected, TextOf(details, "lblIndex"));
	EXPECT_EQ(BRect(150, 250, 610, 585), fDisplay->FrameOf(details));
}

INSTANTIATE_TEST_SUITE_P(Edges, MainWindowClick,
	::testing::Values(ClickCase{BPoint(15, 15), 0},
		ClickCase{BPoint(30, 30), 0}, ClickCase{BPoint(31, 20), -1},
		ClickCase{BPoint(34, 15), 1}, ClickCase{BPoint(53, 34), 0x12},
		ClickCase{BPoint(315, 163), 127}, ClickCase{BPoint(316, 163), -1}),
	[](const ::testing::TestParamInfo<ClickCase>& caseInfo) {
		// The casts drop the decimals, whose point is not allowed in a test name: (315, 163)
		// becomes At315_163.
		return "At" + std::to_string(int(caseInfo.param.where.x)) + "_"
			+ std::to_string(int(caseInfo.param.where.y));
	});

TEST_F(MainWindow, RestoreKeymapLoadsTheBackupAgain)
{
	const std::string start = CommandOutput("keymap -d");
	BKeymap changed;
	BChar q;
	q.SetUtf8('Q');
	changed.SetKey(0x3C, 2, q);
	// SetUp has already made the window and with it the backup, so this change comes after the
	// state that is to be restored.
	KeymapStatus loaded = LoadKeymapFile(changed.DumpToFile());
	ASSERT_TRUE(loaded.ok) << loaded.reason.String();
	// Shows that the change took effect; without it the final comparison would hold even if
	// restoring did nothing.
	ASSERT_NE(start, CommandOutput("keymap -d"));

	InvokeMenuItem("Restore Keymap");
	ASSERT_TRUE(fDisplay->WaitIdle(fWindow));
	EXPECT_EQ(start, CommandOutput("keymap -d"));
	// A successful restore stays silent: "Keymap" is the title of the alert that reports a
	// failure.
	EXPECT_EQ(kNoDisplayWindow, fDisplay->FindWindow("Keymap"));
}

TEST_F(MainWindow, RestoreWithoutABackupSaysWhy)
{
	// The assertion also proves that SetUp left a backup to remove.
	ASSERT_EQ(0, unlink(kBackupPath));
	InvokeMenuItem("Restore Keymap");
	display_window_id alert = WaitForShownWindow(*fDisplay, "Keymap");
	ASSERT_NE(kNoDisplayWindow, alert);
	std::string text = AlertText(fApp, alert);
	EXPECT_NE(std::string::npos, text.find("could not be restored"));
	EXPECT_NE(std::string::npos, text.find(kBackupPath));
	fDisplay->PressKey(alert, kEnter);
	EXPECT_TRUE(WaitUntil(
		[&] { return fDisplay->FindWindow("Keymap") == kNoDisplayWindow; }));
}

TEST_F(MainWindow, AboutShowsTenCentredLinesInTheFixedFont)
{
	InvokeMenuItem("About");
	display_window_id about = WaitForShownWindow(*fDisplay, "About");
	ASSERT_NE(kNoDisplayWindow, about);
	ASSERT_TRUE(fDisplay->WaitIdle(about));
	BAlert* alert = dynamic_cast<BAlert*>(Window(about));
	ASSERT_TRUE(alert->Lock());
	std::string text = alert->TextView()->Text();
	BFont font;
	alert->TextView()->GetFontAndColor(&font, NULL);
	alert->Unlock();

	EXPECT_TRUE(font.IsFixed());
	std::vector<std::string> lines;
	std::stringstream stream(text);
	for (std::string line; std::getline(stream, line);)
		lines.push_back(line);
	ASSERT_EQ(10u, lines.size());
	EXPECT_EQ('\n', text.back());
	for (int empty : {1, 4, 7, 9})
		EXPECT_EQ("", lines[empty]) << empty;
	std::vector<std::string> shown;
	for (int filled : {0, 2, 3, 5, 6, 8}) {
		EXPECT_EQ(' ', lines[filled].at(0)) << filled;
		shown.push_back(
			lines[filled].substr(lines[filled].find_first_not_of(' ')));
	}
	// The title; authorship with the version; the author; a contact line
	// that names the manual; the address; a place and the year.
	EXPECT_EQ("Zorvel", shown[0]);
	EXPECT_EQ("Version " ZORVEL_VERSION ", written by", shown[1]);
	EXPECT_EQ("The Zorvel project", shown[2]);
	EXPECT_NE(std::string::npos, shown[3].find("man zorvel")) << shown[3];
	EXPECT_NE(std::string::npos, shown[4].find("@zorvel.org")) << shown[4];
	EXPECT_EQ(ZORVEL_RELEASE_YEAR, shown[5].substr(shown[5].size() - 4));
	fApp.SaveScreenshot(about, "about");
	fDisplay->PressKey(about, kEnter);
	EXPECT_TRUE(WaitUntil(
		[&] { return fDisplay->FindWindow("About") == kNoDisplayWindow; }));
}

TEST_F(MainWindow, QuitEndsTheProgram)
{
	InvokeMenuItem("Quit");
	EXPECT_TRUE(WaitForEnd());
}

TEST_F(MainWindow, TheCloseBoxEndsTheProgramWithDetailsOpen)
{
	fDisplay->Click(fWindow, kGridOrigin + BPoint(20, 20));
	// The details must exist before the main window closes, or the test would not cover closing
	// with a second window open.
	ASSERT_NE(kNoDisplayWindow, fDisplay->WaitForWindow("Key Mapping"));
	fDisplay->Close(fWindow);
	EXPECT_TRUE(WaitForEnd());
}

// The application starts the backup before it makes the window (`early`);
// either way the window reports a failure before it handles a click made
// as it showed.
void
ExpectFailedBackupReportedBeforeTheWindowTakesInput(bool early)
{
	// The backup cannot remove a directory in its place.
	BlockedTmpName blocked("ZorvelBackupKeymap.txt");
	ASSERT_TRUE(blocked.IsMade());
	HeadlessApp app;
	HeadlessDisplay& display = app.Display();
	if (early)
		StartKeymapBackup();
	new ZorvelWindow(BRect(20, 20, 400, 320));
	const display_window_id main = display.FindWindow("Zorvel");
	EXPECT_TRUE(display.IsShown(main));
	display.Click(main, kGridOrigin + BPoint(20, 20));

	display_window_id alert = WaitForShownWindow(display, "Keymap");
	EXPECT_NE(kNoDisplayWindow, alert);
	EXPECT_EQ(kNoDisplayWindow, display.FindWindow("Key Mapping"));
	EXPECT_NE(std::string::npos,
		AlertText(app, alert).find("The keymap backup could not be taken."));
	// The click is handled once the alert is gone, or was dropped when the
	// alert came first (a modal alert takes all input).
	display.PressKey(alert, kEnter);
	EXPECT_TRUE(display.WaitIdle(main));
}

TEST(MainWindowStart, AFailedBackupIsReportedBeforeTheWindowTakesInput)
{
	ExpectFailedBackupReportedBeforeTheWindowTakesInput(false);
}

TEST(MainWindowStart, AFailedBackupStartedEarlyIsReportedBeforeInput)
{
	ExpectFailedBackupReportedBeforeTheWindowTakesInput(true);
}

} // namespace

// "Reset All" asks first: Cancel (Enter) leaves the keymap, "Reset All"
// drops every change as `keymap --import` does, and Undo brings them back.
TEST_F(MainWindow, ResetAllAsksThenDropsEveryChangeAsOneStep)
{
	BKeymap changed;
	BChar q;
	q.SetUtf8('Q');
	changed.SetKey(0x3C, 2, q);
	changed.SetModifier(12, 0x3C);
	ASSERT_TRUE(LoadKeymapFile(changed.DumpToFile()).ok);
	const std::string edited = CommandOutput("keymap -d");
	for (int32 button : {1, 0}) {
		InvokeMenuItem("Reset All to the Desktop's Layout");
		display_window_id alert = WaitForShownWindow(*fDisplay, "Reset All");
		ASSERT_NE(kNoDisplayWindow, alert);
		EXPECT_EQ(AlertText(fApp, alert),
			"Reset every key to the desktop's layout?\n\nEvery change is "
			"dropped, as keymap --import does; Edit > Undo brings them back.");
		if (button == 1) {
			fDisplay->PressKey(alert, kEnter);
		} else {
			fApp.WithWindow(alert, [](BWindow* window) {
				static_cast<BAlert*>(window)->ButtonAt(0)->Invoke();
			});
		}
		ASSERT_TRUE(WaitUntil([&] {
			return fDisplay->FindWindow("Reset All") == kNoDisplayWindow;
		}));
		ASSERT_TRUE(fDisplay->WaitIdle(fWindow));
		if (button == 1) {
			EXPECT_EQ(edited, CommandOutput("keymap -d"));
		}
	}
	EXPECT_EQ(kNoDisplayWindow, fDisplay->FindWindow("Keymap"));
	const BKeymap reset;
	const BKeymap base = BKeymap::DesktopBase();
	EXPECT_STREQ(reset.SourceText().String(), base.SourceText().String());
	InvokeMenuItem("Undo");
	ASSERT_TRUE(fDisplay->WaitIdle(fWindow));
	EXPECT_EQ(edited, CommandOutput("keymap -d"));
}

// Restore is a step like any change: the Edit menu takes it back and makes
// it again, and says when there is nothing more to redo.
TEST_F(MainWindow, EditUndoesAndRedoesARestore)
{
	fApp.WithWindow(fWindow, [](BWindow* window) {
		BMenuItem* bar =
			dynamic_cast<BMenuBar*>(window->FindView("MenuBar"))->ItemAt(1);
		EXPECT_STREQ(bar->Label(), "Edit");
		BMenu* edit = bar->Submenu();
		ASSERT_NE(edit, nullptr);
		ASSERT_EQ(edit->CountItems(), 2);
		for (int32 i = 0; i < 2; i++) {
			EXPECT_STREQ(edit->ItemAt(i)->Label(), i == 0 ? "Undo" : "Redo");
			EXPECT_EQ(edit->ItemAt(i)->Shortcut(), 0);
		}
	});
	const std::string start = CommandOutput("keymap -d");
	BKeymap changed;
	BChar q;
	q.SetUtf8('Q');
	changed.SetKey(0x3C, 2, q);
	ASSERT_TRUE(LoadKeymapFile(changed.DumpToFile()).ok);
	const std::string edited = CommandOutput("keymap -d");
	InvokeMenuItem("Restore Keymap");
	ASSERT_TRUE(fDisplay->WaitIdle(fWindow));
	ASSERT_EQ(start, CommandOutput("keymap -d"));

	InvokeMenuItem("Undo");
	ASSERT_TRUE(fDisplay->WaitIdle(fWindow));
	EXPECT_EQ(edited, CommandOutput("keymap -d"));
	InvokeMenuItem("Redo");
	ASSERT_TRUE(fDisplay->WaitIdle(fWindow));
	EXPECT_EQ(start, CommandOutput("keymap -d"));
	EXPECT_EQ(kNoDisplayWindow, fDisplay->FindWindow("Keymap"));

	InvokeMenuItem("Redo");
	display_window_id alert = WaitForShownWindow(*fDisplay, "Keymap");
	ASSERT_NE(kNoDisplayWindow, alert);
	EXPECT_EQ(
		AlertText(fApp, alert), "Redo\n\nThere is no undone change to redo.");
	fDisplay->PressKey(alert, kEnter);
	EXPECT_TRUE(WaitUntil(
		[&] { return fDisplay->FindWindow("Keymap") == kNoDisplayWindow; }));
	EXPECT_EQ(start, CommandOutput("keymap -d"));
}

namespace {

// F10 alone opens the menu bar on File with its first item highlighted (and
// still lights its cell); Right goes on to Edit and View, Enter opens its
// Keyboard
// window; Escape closes a list; F10 with Shift held opens nothing.
TEST_F(MainWindow, F10OpensTheMenusAndTheArrowsAndEnterWorkThem)
{
	const uint32 kF10 = 0x0B, kRight = 0x63, kDown = 0x62, kEscape = 0x01,
				 kShift = 0x4B;
	auto openMenu = [&]() {
		int32 open = -2;
		fApp.WithWindow(fWindow, [&](BWindow* window) {
			open = dynamic_cast<BMenuBar*>(window->FindView("MenuBar"))
					   ->OpenIndex();
		});
		return open;
	};
	fDisplay->SetHeldKeys({kF10});
	ASSERT_TRUE(fApp.PressKey(fWindow, kF10, kShift));
	EXPECT_EQ(openMenu(), -1);
	ASSERT_TRUE(fApp.PressKey(fWindow, kF10));
	EXPECT_EQ(openMenu(), 0);
	EXPECT_EQ(HeldText(), "11 - 0x0B");
	fApp.SaveScreenshot(fWindow, "main-menu-keyboard");
	ASSERT_TRUE(fApp.PressKey(fWindow, kDown));
	ASSERT_TRUE(fApp.PressKey(fWindow, kEscape));
	EXPECT_EQ(openMenu(), -1);
	ASSERT_TRUE(fApp.PressKey(fWindow, kF10));
	ASSERT_TRUE(fApp.PressKey(fWindow, kRight));
	EXPECT_EQ(openMenu(), 1);
	ASSERT_TRUE(fApp.PressKey(fWindow, kRight));
	EXPECT_EQ(openMenu(), 2);
	ASSERT_TRUE(fApp.PressKey(fWindow, kEnter));
	EXPECT_EQ(openMenu(), -1);
	EXPECT_NE(fDisplay->WaitForWindow("Keyboard"), kNoDisplayWindow);
}

} // namespace
