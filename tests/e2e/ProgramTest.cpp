// The program itself on a real X display (Xvfb and openbox): the backup
// taken before the window shows, the key grid lit by keys held through
// XTest, the details window of a clicked cell, a change through the picker
// and one through the modifier chooser, "Restore Keymap", the About box and
// the ways the program ends; and all of it once more at scale 2.
#include <gtest/gtest.h>

#include "X11KeyTable.h"
#include "XSession.h"
#include "common/WaitUntil.h"
#include "xkb/KeyClient.h"
#include "model/keymap.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

using BPrivate::Framebuffer;
using BPrivate::KeyCodeToXKeycode;

namespace {

const char* const kBackupPath = "/tmp/ZorvelBackupKeymap.txt";
// The key grid's origin in the main window's content: content view (0, 19),
// box (10, 10), grid (10, 10).
const int kGridX = 20;
const int kGridY = 39;
const rgb_color kUnlit = {50, 150, 25, 255};
const rgb_color kLit = {250, 210, 0, 255};

// The menu bar's titles and the middles of their items' lines, in the
// window's content.
const int kFileX = 18;
const int kEditX = 58;
const int kViewX = 90;
const int kAboutX = 133;
const int kFirstItemY = 30;
const int kSecondItemY = 48;
const int kRestoreY = kFirstItemY;
const int kResetAllY = kSecondItemY;
const int kQuitY = kSecondItemY + 18;
const int kUndoY = kFirstItemY;
const int kRedoY = kSecondItemY;
const int kAboutItemY = kFirstItemY;
const int kKeyboardItemY = kFirstItemY;

const uint8 kKeyA = 0x3C;
const uint8 kLeftShift = 0x4B;

rgb_color
PixelAt(const Framebuffer& picture, int x, int y)
{
	return Framebuffer::Unpack(picture.Pixel(x, y));
}

// The middle of key `key`'s cell, in the main window's content.
int
CellX(int key)
{
	return kGridX + 15 + 19 * (key % 16) + 8;
}
int
CellY(int key)
{
	return kGridY + 15 + 19 * (key / 16) + 8;
}

// The keys whose cells are lit in `picture`.
std::set<int>
LitCells(const Framebuffer& picture)
{
	std::set<int> lit;
	for (int key = 0; key < 128; key++) {
		if (PixelAt(picture, CellX(key), CellY(key)) == kLit)
			lit.insert(key);
	}
	return lit;
}

std::vector<uint32>
PixelsOf(const Framebuffer& picture)
{
	return std::vector<uint32>(picture.Data(),
		picture.Data() + size_t(picture.Width()) * picture.Height());
}

// X keycodes of the keys that navigate the dialogs.
const unsigned kTab = KeyCodeToXKeycode(0x26);
const unsigned kEnter = KeyCodeToXKeycode(0x47);
const unsigned kEscape = KeyCodeToXKeycode(0x01);
const unsigned kSpace = KeyCodeToXKeycode(0x5E);
const unsigned kShift = KeyCodeToXKeycode(0x4B);
const unsigned kDownArrow = KeyCodeToXKeycode(0x62);
const unsigned kUpArrow = KeyCodeToXKeycode(0x57);
const unsigned kRightArrow = KeyCodeToXKeycode(0x63);
const unsigned kPageUp = KeyCodeToXKeycode(0x21);
const unsigned kPageDown = KeyCodeToXKeycode(0x36);
const rgb_color kFocusBlue = {0, 0, 229, 255};

// Whether any pixel of the area (content coordinates) is the focus colour.
bool
HasFocusMark(
	const Framebuffer& picture, int left, int top, int right, int bottom)
{
	for (int y = top; y <= bottom; y++) {
		for (int x = left; x <= right; x++) {
			if (PixelAt(picture, x, y) == kFocusBlue)
				return true;
		}
	}
	return false;
}

class ZorvelProgram : public ::testing::Test {
protected:
	void Start()
	{
		fProgram = &fSession.Start({"zorvel"});
		fWindow = fSession.WaitForWindow("Zorvel");
		ASSERT_NE(0u, fWindow) << fProgram->Errors();
		fSession.Activate(fWindow);
		ASSERT_TRUE(WaitUntil([this] {
			return LitCells(fSession.Capture(fWindow)).empty()
				&& PixelAt(fSession.Capture(fWindow), CellX(0), CellY(0))
				== kUnlit;
		})) << "the grid never showed";
	}

	std::string KeymapText() { return fSession.Run({"keymap", "-d"}).output; }

	// The system keymap with key A typing é, as the picker writes it: read
	// from a store that holds the desktop's keymap (loading it changes no
	// key), so that the text differs from the desktop in key A alone. Made
	// from the built-in default, it would change some fifty keys, and the
	// window manager, which rereads the keyboard and grabs its keys again
	// for each of the server's notices, would take seconds to map the next
	// window.
	std::string WithAChange()
	{
		EXPECT_EQ(0, fSession.Run({"keymap", "-l"}, KeymapText()).status);
		BKeymap changed;
		BChar eacute;
		eacute.SetUtf8(0xE9);
		changed.SetKey(kKeyA, 1, eacute);
		const BString text = changed.SourceText();
		return std::string(text.String(), text.Length());
	}

	void Press(unsigned keycode, int times = 1)
	{
		for (int i = 0; i < times; i++)
			fSession.PressKey(keycode);
	}

	void PressShifted(unsigned keycode)
	{
		fSession.KeyDown(kShift);
		fSession.PressKey(keycode);
		fSession.KeyUp(kShift);
	}

	// The window once it is up, activated; 0 when it never came.
	Window Activated(const char* title)
	{
		Window window = fSession.WaitForWindow(title);
		if (window != 0)
			fSession.Activate(window);
		return window;
	}

	// The details window of key A, activated.
	Window OpenDetails()
	{
		fSession.Click(fWindow, CellX(kKeyA), CellY(kKeyA));
		return Activated("Key Mapping");
	}

	// Waits until the window shows a focus mark in the area.
	bool FocusMarkShown(Window window, int left, int top, int right, int bottom)
	{
		return WaitUntil([&] {
			return HasFocusMark(
				fSession.Capture(window), left, top, right, bottom);
		});
	}

	// Clicks the window and waits until it shows its answer: its picture
	// settled and unlike the one before the click, within as long as a
	// window may take to come: right after its start the program may take
	// seconds to answer its first input.
	Framebuffer ClickAndWait(Window window, int x, int y)
	{
		const Framebuffer before = fSession.CaptureSettled(window);
		fSession.Click(window, x, y);
		return fSession.CaptureSettled(window, &before, 10000);
	}

	// Key A's Key Mapping, its normal map's "Modify", and the picker, which
	// opens on the entry's "a" (U+0061: row 2, column 29) picked.
	Window OpenPickerOnA()
	{
		Window details = OpenDetails();
		if (details == 0) {
			ADD_FAILURE() << "no Key Mapping window";
			return 0;
		}
		fSession.Click(details, 415, 95);
		Window picker = Activated("Select a character");
		if (picker == 0) {
			ADD_FAILURE() << "no picker";
			return 0;
		}
		if (!FocusMarkShown(
				picker, 10 + 20 * 29, 10 + 20 * 2, 30 + 20 * 29, 30 + 20 * 2)) {
			ADD_FAILURE() << "the picker does not open on \"a\"";
			return 0;
		}
		return picker;
	}

	// The details window's "Modify" at height `modifyY`, then "Q" (U+0051:
	// row 2, column 13) and "Modify" in the picker, until it is gone.
	void PickQ(Window details, int modifyY)
	{
		fSession.Click(details, 415, modifyY);
		Window picker = Activated("Select a character");
		ASSERT_NE(0u, picker);
		ClickAndWait(picker, 10 + 20 * 13 + 10, 10 + 20 * 2 + 10);
		fSession.Click(picker, 655, 480);
		ASSERT_TRUE(fSession.WaitForNoWindow("Select a character"));
	}

	// Opens a menu of the bar by its title and, once it is drawn, clicks
	// one of its items.
	void ChooseMenuItem(int titleX, int itemY)
	{
		ClickAndWait(fWindow, titleX, 9);
		fSession.Click(fWindow, titleX, itemY);
	}

	e2e::XSession fSession;
	e2e::ChildProcess* fProgram = nullptr;
	Window fWindow = 0;
};

// A client that runs on the display from before the program's start, as
// the user's other programs do; key A types the desktop's "a" there first.
class ZorvelProgramAndClient : public ZorvelProgram {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(fClient.IsOpen());
		ASSERT_EQ(TypedKeyA(), "a");
	}

	// What key A types in the client, the focus given back to it first.
	std::string TypedKeyA()
	{
		fClient.Focus();
		return fClient.Type(KeyCodeToXKeycode(kKeyA));
	}

	KeyClient fClient{fSession.DisplayName()};
};

// View > Keyboard from the keyboard (F10, Right, Enter): the desktop's
// keyboard, Shift and A held through XTest lit on it, a click on A opening
// its "Key Mapping" window; the menu item again brings the same window to
// the front.
TEST_F(ZorvelProgram, TheKeyboardWindowLightsHeldKeysAndOpensKeyMapping)
{
	Start();
	Press(KeyCodeToXKeycode(0x0B));
	Press(kRightArrow, 2);
	Press(kEnter);
	Window keyboard = Activated("Keyboard");
	ASSERT_NE(0u, keyboard);
	// Key A on the ISO keyboard of Xvfb's pc105: units (1.75, 3.5) of 32
	// pixels from a 10-pixel margin.
	const int aX = 10 + 1.75 * 32 + 20, aY = 10 + 3.5 * 32 + 15;
	const rgb_color lit = {250, 210, 0, 255};
	EXPECT_NE(lit, PixelAt(fSession.Capture(keyboard), aX, aY));
	fSession.KeyDown(kShift);
	fSession.KeyDown(KeyCodeToXKeycode(kKeyA));
	EXPECT_TRUE(WaitUntil([&] {
		return PixelAt(fSession.Capture(keyboard), aX, aY) == lit;
	})) << "the held key never lit";
	fSession.KeyUp(KeyCodeToXKeycode(kKeyA));
	fSession.KeyUp(kShift);
	fSession.SaveScreenshot(fSession.Capture(keyboard), "keyboard");

	fSession.Activate(fWindow);
	ChooseMenuItem(kViewX, kKeyboardItemY);
	EXPECT_TRUE(WaitUntil([&] { return fSession.Focused() == keyboard; }));
	fSession.Click(keyboard, aX, aY);
	Window details = Activated("Key Mapping");
	ASSERT_NE(0u, details);
	fSession.Close(details);
	EXPECT_TRUE(fSession.WaitForNoWindow("Key Mapping"));
}

// A click as soon as the window is up opens the details only once the
// backup is whole.
TEST_F(ZorvelProgram, TakesAFreshBackupBeforeTheWindowTakesInput)
{
	unlink(kBackupPath);
	const time_t started = time(nullptr);
	fProgram = &fSession.Start({"zorvel"});
	fWindow = fSession.WaitForWindow("Zorvel");
	ASSERT_NE(0u, fWindow) << fProgram->Errors();
	ASSERT_NE(0u, OpenDetails());

	struct stat info;
	ASSERT_EQ(0, stat(kBackupPath, &info)) << "no backup at the first click";
	EXPECT_GE(info.st_mtime, started);
	EXPECT_EQ(KeymapText(), ReadFile(kBackupPath));
}

// The second start opens the font files that fontconfig chose at the
// first from the cache, and draws the very same picture.
TEST_F(ZorvelProgram, ASecondStartFromTheFontCacheDrawsTheSamePicture)
{
	Start();
	const std::vector<uint32> first =
		PixelsOf(fSession.CaptureSettled(fWindow));
	fProgram->Stop();
	ASSERT_TRUE(fSession.WaitForNoWindow("Zorvel"));
	const std::string cache =
		std::string(getenv("XDG_CACHE_HOME")) + "/zorvel/fonts";
	ASSERT_NE(std::string::npos, ReadFile(cache).find("\nface 0 "))
		<< "the first start kept no font file";

	Start();
	EXPECT_TRUE(first == PixelsOf(fSession.CaptureSettled(fWindow)))
		<< "the pictures differ";
}

// The desktop switched layout while nothing of ours ran: the program's
// start brings the store onto the new layout before the window shows, so
// its backup and its windows show the keyboard the desktop has (key 0x2C
// types z on de), the change on top.
TEST_F(ZorvelProgram, StartsOnTheLayoutTheDesktopHasNow)
{
	const uint8 kKeyY = 0x2C;
	ASSERT_EQ(0, fSession.Run({"setxkbmap", "-layout", "us"}).status);
	ASSERT_EQ(0, fSession.Run({"keymap", "-l"}, WithAChange()).status);
	ASSERT_EQ(0, fSession.Run({"setxkbmap", "-layout", "de"}).status);
	Start();
	EXPECT_NE(ReadFile(kBackupPath).find(" layout=de "), std::string::npos)
		<< ReadFile(kBackupPath).substr(0, 100);
	EXPECT_EQ(BKeymap().GetKey(kKeyY, 1).GetUtf8(), 'z');
	EXPECT_EQ(BKeymap().GetKey(kKeyA, 1).GetUtf8(), 0xE9);
	fSession.Click(fWindow, CellX(kKeyY), CellY(kKeyY));
	Window details = fSession.WaitForWindow("Key Mapping");
	ASSERT_NE(0u, details);
	// Drawn once two captures in a row are the same and not blank.
	Framebuffer drawn = fSession.Capture(details);
	EXPECT_TRUE(WaitUntil([&] {
		const Framebuffer again = fSession.Capture(details);
		const std::vector<uint32> pixels = PixelsOf(again);
		const bool settled = pixels == PixelsOf(drawn)
			&& std::adjacent_find(
				   pixels.begin(), pixels.end(), std::not_equal_to<uint32>())
				!= pixels.end();
		drawn = again;
		return settled;
	}));
	fSession.SaveScreenshot(drawn, "details-of-y-on-de");
}

// A program that cannot show its window leaves the backup of the last run
// as it was: neither removed nor written again.
TEST(ZorvelWithoutDisplay, ExitsAndLeavesTheBackupAsItWas)
{
	const std::string earlier = "# the backup of an earlier run\n";
	unlink(kBackupPath);
	{
		std::ofstream(kBackupPath) << earlier;
	}
	struct stat before;
	ASSERT_EQ(0, stat(kBackupPath, &before));

	// The case's own config and runtime folders: without them the program
	// takes its launch lock in the user's home, where a run beside this one
	// holds it.
	std::vector<std::string> environment = e2e::OwnEnvironment();
	environment.push_back("DISPLAY=:199");
	e2e::ChildProcess program({"zorvel"}, environment,
		std::string(getenv("XDG_CONFIG_HOME")) + "/zorvel_no_display");
	EXPECT_EQ(1, program.Wait());
	EXPECT_EQ("cannot open display :199\n", program.Errors());
	struct stat after;
	ASSERT_EQ(0, stat(kBackupPath, &after)) << "the backup was removed";
	EXPECT_EQ(before.st_ino, after.st_ino);
	EXPECT_EQ(earlier, ReadFile(kBackupPath));
	unlink(kBackupPath);
}

TEST_F(ZorvelProgram, HeldShiftAndALightTheirCellsAndStayLitAfterRelease)
{
	Start();
	fSession.KeyDown(KeyCodeToXKeycode(kLeftShift));
	fSession.KeyDown(KeyCodeToXKeycode(kKeyA));
	const std::set<int> held = {kKeyA, kLeftShift};
	EXPECT_TRUE(
		WaitUntil([&] { return LitCells(fSession.Capture(fWindow)) == held; }));
	fSession.SaveScreenshot(fSession.Capture(fWindow), "main-keys-held");

	fSession.KeyUp(KeyCodeToXKeycode(kKeyA));
	fSession.KeyUp(KeyCodeToXKeycode(kLeftShift));
	EXPECT_EQ(held, LitCells(fSession.CaptureSettled(fWindow)));
}

TEST_F(ZorvelProgram, ChangesThroughThePickerAndTheChooserAndRestoresTheStart)
{
	Start();
	const std::string start = KeymapText();
	ASSERT_EQ(start, ReadFile(kBackupPath));

	fSession.Click(fWindow, CellX(kKeyA), CellY(kKeyA));
	Window details = Activated("Key Mapping");
	ASSERT_NE(0u, details);

	// "Modify" of the Shift Map line (box (10, 10), button (380, 100)).
	ASSERT_NO_FATAL_FAILURE(PickQ(details, 120));
	EXPECT_EQ('Q', BKeymap().GetKey(kKeyA, 2).GetUtf8());

	// "Modify" of the modifier line (button (380, 50)), then "Scroll Lock"
	// (radio (20, 60)) and "Modify" (75, 330) in the chooser.
	fSession.Activate(details);
	fSession.Click(details, 415, 70);
	Window chooser = Activated("Choose a modifier");
	ASSERT_NE(0u, chooser);
	// "Left Control" (radio (20, 180)) is on the desktop's Control key:
	// the lines under the choices (box (20, 285)) say so.
	auto lineDrawn = [&] {
		const Framebuffer shot = fSession.Capture(chooser);
		for (int y = 10 + 285; y < 10 + 320; y++) {
			for (int x = 30; x < 200; x++) {
				if (PixelAt(shot, x, y).red < 100)
					return true;
			}
		}
		return false;
	};
	EXPECT_FALSE(lineDrawn());
	fSession.Click(chooser, 40, 197);
	EXPECT_TRUE(WaitUntil(lineDrawn));
	fSession.SaveScreenshot(fSession.Capture(chooser), "modifiers-move");
	ClickAndWait(chooser, 40, 77);
	fSession.Click(chooser, 107, 350);
	ASSERT_TRUE(fSession.WaitForNoWindow("Choose a modifier"));
	EXPECT_EQ(2, BKeymap().ModifierNum(kKeyA));
	ASSERT_NE(start, KeymapText());

	fSession.Close(details);
	ASSERT_TRUE(fSession.WaitForNoWindow("Key Mapping"));
	fSession.Activate(fWindow);
	ChooseMenuItem(kFileX, kRestoreY);
	EXPECT_TRUE(WaitUntil([&] { return KeymapText() == start; }));
}

// The Edit menu of a program started afresh takes back the change made
// before the restart and makes it again; a client that ran all along types
// what each step leaves.
TEST_F(ZorvelProgramAndClient, UndoAndRedoAfterARestartReachARunningClient)
{
	Start();
	Window details = OpenDetails();
	ASSERT_NE(0u, details);
	// The Normal Map's "Modify".
	ASSERT_NO_FATAL_FAILURE(PickQ(details, 95));
	fSession.Close(details);
	ASSERT_TRUE(fSession.WaitForNoWindow("Key Mapping"));
	EXPECT_EQ(TypedKeyA(), "Q");

	fSession.Activate(fWindow);
	ChooseMenuItem(kFileX, kQuitY);
	ASSERT_EQ(0, fProgram->Wait());
	Start();
	ChooseMenuItem(kEditX, kUndoY);
	EXPECT_TRUE(
		WaitUntil([] { return BKeymap().GetKey(kKeyA, 1).GetUtf8() == 'a'; }));
	EXPECT_EQ(TypedKeyA(), "a");

	fSession.Activate(fWindow);
	fSession.SaveScreenshot(ClickAndWait(fWindow, kEditX, 9), "main-edit-menu");
	fSession.Click(fWindow, kEditX, kRedoY);
	EXPECT_TRUE(
		WaitUntil([] { return BKeymap().GetKey(kKeyA, 1).GetUtf8() == 'Q'; }));
	EXPECT_EQ(TypedKeyA(), "Q");
	EXPECT_EQ(0u, fSession.WaitForWindow("Keymap", 300)) << "an alert came";
}

// Ctrl+Z in the Key Mapping window takes a change back and Ctrl+Shift+Z in
// the picker makes it again, each step on the display at once: a client
// that runs all along types what each step leaves, and the window shows it.
TEST_F(ZorvelProgramAndClient, ControlZInTheDialogsReachesARunningClient)
{
	const unsigned kControl = KeyCodeToXKeycode(0x5C);
	const unsigned kZ = KeyCodeToXKeycode(0x4C);
	Start();
	Window details = OpenDetails();
	ASSERT_NE(0u, details);
	const Framebuffer unchanged = fSession.CaptureSettled(details);
	// The Normal Map's "Modify".
	ASSERT_NO_FATAL_FAILURE(PickQ(details, 95));
	const Framebuffer changed = fSession.CaptureSettled(details, &unchanged);
	EXPECT_EQ(TypedKeyA(), "Q");

	fSession.Activate(details);
	fSession.KeyDown(kControl);
	fSession.PressKey(kZ);
	fSession.KeyUp(kControl);
	EXPECT_TRUE(
		WaitUntil([] { return BKeymap().GetKey(kKeyA, 1).GetUtf8() == 'a'; }));
	EXPECT_TRUE(WaitUntil([&] {
		return PixelsOf(fSession.Capture(details)) == PixelsOf(unchanged);
	})) << "the window does not show the undone change";
	fSession.SaveScreenshot(fSession.Capture(details), "details-undone");
	EXPECT_EQ(TypedKeyA(), "a");

	fSession.Activate(details);
	fSession.Click(details, 415, 95);
	const Window picker = Activated("Select a character");
	ASSERT_NE(0u, picker);
	fSession.KeyDown(kControl);
	fSession.KeyDown(kShift);
	fSession.PressKey(kZ);
	fSession.KeyUp(kShift);
	fSession.KeyUp(kControl);
	EXPECT_TRUE(
		WaitUntil([] { return BKeymap().GetKey(kKeyA, 1).GetUtf8() == 'Q'; }));
	Press(kEscape);
	ASSERT_TRUE(fSession.WaitForNoWindow("Select a character"));
	EXPECT_TRUE(WaitUntil([&] {
		return PixelsOf(fSession.Capture(details)) == PixelsOf(changed);
	})) << "the window does not show the redone change";
	EXPECT_EQ(TypedKeyA(), "Q");
	EXPECT_EQ(0u, fSession.WaitForWindow("Keymap", 300)) << "an alert came";
}

// "Reset Key" and File > "Reset All to the Desktop's Layout" (after its
// question) take the changes back off the display: a client that ran all
// along types the desktop's character again each time.
TEST_F(ZorvelProgramAndClient, ResetKeyAndResetAllReachARunningClient)
{
	ASSERT_EQ(0, fSession.Run({"keymap", "-l"}, WithAChange()).status);
	EXPECT_EQ(TypedKeyA(), "\u00e9");
	Start();
	Window details = OpenDetails();
	ASSERT_NE(0u, details);
	fSession.Click(details, 395, 35);
	EXPECT_TRUE(
		WaitUntil([] { return BKeymap().GetKey(kKeyA, 1).GetUtf8() == 'a'; }));
	fSession.SaveScreenshot(fSession.Capture(details), "details-reset");
	fSession.Close(details);
	ASSERT_TRUE(fSession.WaitForNoWindow("Key Mapping"));
	EXPECT_EQ(TypedKeyA(), "a");

	ASSERT_EQ(0, fSession.Run({"keymap", "-l"}, WithAChange()).status);
	EXPECT_EQ(TypedKeyA(), "\u00e9");
	fSession.Activate(fWindow);
	ChooseMenuItem(kFileX, kResetAllY);
	Window question = Activated("Reset All");
	ASSERT_NE(0u, question);
	fSession.SaveScreenshot(fSession.CaptureSettled(question), "reset-all");
	// Enter would press Cancel, the rightmost button; "Reset All" stands
	// left of it, 140 pixels in from the alert's right edge.
	const e2e::WindowGeometry frame = fSession.Geometry(question);
	fSession.Click(question, frame.width - 140, frame.height - 22);
	ASSERT_TRUE(fSession.WaitForNoWindow("Reset All"));
	EXPECT_TRUE(
		WaitUntil([] { return BKeymap().GetKey(kKeyA, 1).GetUtf8() == 'a'; }));
	EXPECT_EQ(TypedKeyA(), "a");
	EXPECT_EQ(0u, fSession.WaitForWindow("Keymap", 300)) << "an alert came";
}

// A second start while the program runs brings its window to the front and
// ends with status 0, leaving the first one's backup, which its Restore
// then loads.
TEST_F(ZorvelProgram, ASecondStartRaisesTheFirstAndKeepsItsBackup)
{
	Start();
	const std::string start = KeymapText();
	// The backup is made once the first frame is shown.
	ASSERT_TRUE(WaitUntil([&] { return ReadFile(kBackupPath) == start; }))
		<< ReadFile(kBackupPath);
	ASSERT_EQ(0, fSession.Run({"keymap", "-l"}, WithAChange()).status);
	// Another window active, as the window manager knows it.
	ChooseMenuItem(kViewX, kKeyboardItemY);
	const Window keyboard = Activated("Keyboard");
	ASSERT_NE(0u, keyboard);
	ASSERT_EQ(keyboard, fSession.Focused());

	const e2e::RunResult second = fSession.Run({"zorvel"});
	EXPECT_EQ(0, second.status) << second.errors;
	EXPECT_NE(std::string::npos, second.errors.find("already running"))
		<< second.errors;
	EXPECT_TRUE(WaitUntil([&] { return fSession.Focused() == fWindow; }));
	EXPECT_EQ(start, ReadFile(kBackupPath));
	fSession.SaveScreenshot(fSession.CaptureScreen(), "second-start");
	fSession.Activate(fWindow);

	ChooseMenuItem(kFileX, kRestoreY);
	EXPECT_TRUE(WaitUntil([&] { return KeymapText() == start; }));
}

// A character found by name without the mouse: the details window's Normal
// Map "Modify", words of the name typed into the picker, Enter picks the
// best match and Enter again is "Modify"; a client that was already running
// types the new character with the key.
TEST_F(ZorvelProgramAndClient, ACharacterFoundByNameReachesARunningClient)
{
	Start();
	Window picker = OpenPickerOnA();
	ASSERT_NE(0u, picker);
	// "small e acute", in Be key codes.
	for (uint8 key : {0x3D, 0x52, 0x3C, 0x44, 0x44, 0x5E, 0x29, 0x5E, 0x3C,
			 0x4E, 0x2D, 0x2B, 0x29})
		Press(KeyCodeToXKeycode(key));
	EXPECT_TRUE(WaitUntil([&] {
		return fSession.Capture(picker).Width() > 0
			&& PixelAt(fSession.Capture(picker), 300, 47)
			== rgb_color{184, 184, 184, 255};
	})) << "no result chosen";
	fSession.SaveScreenshot(fSession.Capture(picker), "picker-search");
	Press(kEnter);
	Press(kEnter);
	ASSERT_TRUE(fSession.WaitForNoWindow("Select a character"));
	EXPECT_EQ(0x00E9, BKeymap().GetKey(kKeyA, 1).GetUtf8());
	EXPECT_EQ(TypedKeyA(), "\u00e9");
}

// The character itself, pasted from another program's clipboard into the
// search line (Ctrl+F, Ctrl+V), then Enter and Enter: the key types it.
TEST_F(ZorvelProgram, ACharacterPastedIntoTheSearchGoesOnTheKey)
{
	Start();
	ASSERT_EQ(fSession
				  .Run({"sh", "-c",
					  "printf '\\342\\206\\222' | xclip -selection clipboard"})
				  .status,
		0);
	Window picker = OpenPickerOnA();
	ASSERT_NE(0u, picker);
	const unsigned control = KeyCodeToXKeycode(0x5C);
	for (uint8 key : {0x3F, 0x4F}) { // F, V
		fSession.KeyDown(control);
		fSession.PressKey(KeyCodeToXKeycode(key));
		fSession.KeyUp(control);
	}
	EXPECT_TRUE(WaitUntil([&] {
		return PixelAt(fSession.Capture(picker), 300, 47)
			== rgb_color{184, 184, 184, 255};
	})) << "no result chosen";
	fSession.SaveScreenshot(fSession.Capture(picker), "picker-paste");
	Press(kEnter);
	Press(kEnter);
	ASSERT_TRUE(fSession.WaitForNoWindow("Select a character"));
	EXPECT_EQ(0x2192, BKeymap().GetKey(kKeyA, 1).GetUtf8());
}

// The dialogs without the mouse: Tab and Shift+Tab to a line's button, Enter
// opens the picker on the entry's character; the arrows pick, Page Down and
// Page Up page, Enter is "Modify"; Space opens the modifier chooser, Tab and
// Space choose Scroll Lock, Enter applies it; Tab to "Table", Space opens the
// block chooser, the arrows select "CJK Unified Ideographs", Enter jumps
// there and Space and Enter put its first cell in the Normal Map.
TEST_F(ZorvelProgram, TheDialogsWorkFromTheKeyboard)
{
	Start();
	Window details = OpenDetails();
	ASSERT_NE(0u, details);
	// The keyboard starts on the modifier line's "Modify" (box (10, 10),
	// button (380, 50, 430, 70)).
	EXPECT_TRUE(FocusMarkShown(details, 390, 60, 440, 80));
	Press(kTab, 2);
	EXPECT_TRUE(FocusMarkShown(details, 390, 110, 440, 130));
	EXPECT_FALSE(HasFocusMark(fSession.Capture(details), 390, 60, 440, 80));
	fSession.SaveScreenshot(fSession.Capture(details), "details-keyboard");
	Press(kEnter);

	Window picker = Activated("Select a character");
	ASSERT_NE(0u, picker);
	// The picker opens with the entry's "A" (U+0041: row 1, column 31)
	// picked; "Q" is U+0051: row 2, column 13.
	Press(kRightArrow, 16);
	EXPECT_TRUE(FocusMarkShown(
		picker, 10 + 20 * 13, 10 + 20 * 2, 30 + 20 * 13, 30 + 20 * 2));
	// Page 2 has nothing picked: the mark is on its first cell.
	Press(kPageDown);
	EXPECT_TRUE(FocusMarkShown(picker, 10, 10, 30, 30));
	EXPECT_FALSE(HasFocusMark(fSession.Capture(picker), 270, 50, 290, 70));
	Press(kPageUp);
	EXPECT_TRUE(FocusMarkShown(picker, 270, 50, 290, 70));
	fSession.SaveScreenshot(fSession.Capture(picker), "picker-keyboard");
	Press(kEnter);
	ASSERT_TRUE(fSession.WaitForNoWindow("Select a character"));
	EXPECT_EQ('Q', BKeymap().GetKey(kKeyA, 2).GetUtf8());

	fSession.Activate(details);
	PressShifted(kTab);
	PressShifted(kTab);
	EXPECT_TRUE(FocusMarkShown(details, 390, 60, 440, 80));
	Press(kSpace);
	Window chooser = Activated("Choose a modifier");
	ASSERT_NE(0u, chooser);
	Press(kTab, 2);
	Press(kSpace);
	// "Scroll Lock" (box (10, 10), radio (20, 60, 125, 75)) has the mark.
	EXPECT_TRUE(FocusMarkShown(chooser, 30, 70, 135, 85));
	fSession.SaveScreenshot(fSession.Capture(chooser), "chooser-keyboard");
	// The arrows move within the roles, turning on the one they reach:
	// down twice to "Left Shift" (20, 100), up once to "Num Lock".
	Press(kDownArrow, 2);
	EXPECT_TRUE(FocusMarkShown(chooser, 30, 110, 135, 125));
	Press(kUpArrow);
	EXPECT_TRUE(FocusMarkShown(chooser, 30, 90, 135, 105));
	Press(kEnter);
	ASSERT_TRUE(fSession.WaitForNoWindow("Choose a modifier"));
	EXPECT_EQ(3, BKeymap().ModifierNum(kKeyA));

	fSession.Activate(details);
	Press(kTab);
	Press(kEnter);
	picker = Activated("Select a character");
	ASSERT_NE(0u, picker);
	// The grid, then "Prev", "Next", "Cancel", "Modify", "Table".
	Press(kTab, 5);
	EXPECT_TRUE(FocusMarkShown(picker, 320, 477, 370, 492));
	Press(kSpace);
	Window tables = Activated("Select a table");
	ASSERT_NE(0u, tables);
	// Block 87, which starts on page 27; the first arrow selects row 0.
	const Framebuffer opened = fSession.CaptureSettled(tables);
	Press(kDownArrow, 88);
	fSession.SaveScreenshot(
		fSession.CaptureSettled(tables, &opened), "tables-keyboard");
	Press(kEnter);
	ASSERT_TRUE(fSession.WaitForNoWindow("Select a table"));
	// "Table" still has the keyboard; Tab goes round to the grid.
	fSession.Activate(picker);
	Press(kTab);
	Press(kSpace);
	Press(kEnter);
	ASSERT_TRUE(fSession.WaitForNoWindow("Select a character"));
	EXPECT_EQ(26 * 748, BKeymap().GetKey(kKeyA, 1).GetUtf8());
}

// Escape is "Cancel" in the picker, the modifier chooser and the block
// chooser, closes the details window and an open menu, and changes
// nothing; in the main window it is a key like any other.
TEST_F(ZorvelProgram, EscapeCancelsEveryDialogAndClosesMenus)
{
	Start();
	const std::string start = KeymapText();
	Window details = OpenDetails();
	ASSERT_NE(0u, details);
	Press(kEnter);
	Window chooser = Activated("Choose a modifier");
	ASSERT_NE(0u, chooser);
	Press(kTab);
	Press(kSpace);
	Press(kEscape);
	ASSERT_TRUE(fSession.WaitForNoWindow("Choose a modifier"));

	fSession.Activate(details);
	Press(kTab);
	Press(kEnter);
	Window picker = Activated("Select a character");
	ASSERT_NE(0u, picker);
	fSession.Click(picker, 345, 484); // "Table"
	Window tables = Activated("Select a table");
	ASSERT_NE(0u, tables);
	Press(kDownArrow, 5);
	Press(kEscape);
	ASSERT_TRUE(fSession.WaitForNoWindow("Select a table"));
	fSession.Activate(picker);
	Press(kRightArrow);
	Press(kEscape);
	ASSERT_TRUE(fSession.WaitForNoWindow("Select a character"));

	fSession.Activate(details);
	Press(kEscape);
	ASSERT_TRUE(fSession.WaitForNoWindow("Key Mapping"));
	EXPECT_EQ(start, KeymapText());

	fSession.Activate(fWindow);
	const Framebuffer closed = fSession.Capture(fWindow);
	fSession.Click(fWindow, kFileX, 9);
	EXPECT_TRUE(WaitUntil([&] {
		return PixelsOf(fSession.Capture(fWindow)) != PixelsOf(closed);
	})) << "the menu did not open";
	Press(kEscape);
	EXPECT_TRUE(WaitUntil([&] {
		return PixelsOf(fSession.Capture(fWindow)) == PixelsOf(closed);
	})) << "the menu stayed open";
	// Held while the grid polls.
	fSession.KeyDown(kEscape);
	EXPECT_TRUE(WaitUntil([&] {
		return LitCells(fSession.Capture(fWindow)) == std::set<int>{0x01};
	}));
	fSession.KeyUp(kEscape);
}

// The desktop switches layout while a details window is open and the
// watcher keeps a change in force: the window shows the new layout (key
// 0x2C is 'z' on de) by itself, exactly as one opened afresh after the
// switch shows it.
TEST_F(ZorvelProgram, AnOpenDetailsWindowFollowsALayoutSwitch)
{
	const uint8 kKeyY = 0x2C;
	ASSERT_EQ(0, fSession.Run({"setxkbmap", "-layout", "us"}).status);
	ASSERT_EQ(0, fSession.Run({"keymap", "-l"}, WithAChange()).status);
	Start();
	e2e::ChildProcess& watcher = fSession.Start({"keymap", "--watch"});
	fSession.Click(fWindow, CellX(kKeyY), CellY(kKeyY));
	Window details = fSession.WaitForWindow("Key Mapping");
	ASSERT_NE(0u, details);
	const Framebuffer before = fSession.CaptureSettled(details);

	ASSERT_EQ(0, fSession.Run({"setxkbmap", "-layout", "de"}).status);
	EXPECT_TRUE(WaitUntil([&] {
		return KeymapText().find("layout=de") != std::string::npos;
	})) << watcher.Errors();
	EXPECT_EQ(BKeymap().GetKey(kKeyY, 1).GetUtf8(), 'z');
	const Framebuffer followed = fSession.CaptureSettled(details, &before);
	fSession.SaveScreenshot(followed, "details-after-switch");

	fSession.Close(details);
	ASSERT_TRUE(fSession.WaitForNoWindow("Key Mapping"));
	fSession.Activate(fWindow);
	fSession.Click(fWindow, CellX(kKeyY), CellY(kKeyY));
	details = fSession.WaitForWindow("Key Mapping");
	ASSERT_NE(0u, details);
	EXPECT_TRUE(WaitUntil([&] {
		return PixelsOf(fSession.Capture(details)) == PixelsOf(followed);
	}));
}

TEST_F(ZorvelProgram, AboutShowsTheCreditsUntilOk)
{
	Start();
	ChooseMenuItem(kAboutX, kAboutItemY);
	Window about = fSession.WaitForWindow("About");
	ASSERT_NE(0u, about);
	fSession.SaveScreenshot(fSession.CaptureSettled(about), "about");
	fSession.Activate(about);
	fSession.PressKey(KeyCodeToXKeycode(0x47));
	EXPECT_TRUE(fSession.WaitForNoWindow("About"));
}

TEST_F(ZorvelProgram, QuitEndsWithStatus0)
{
	Start();
	const Framebuffer closed = fSession.CaptureSettled(fWindow);
	fSession.Click(fWindow, kFileX, 9);
	fSession.SaveScreenshot(
		fSession.CaptureSettled(fWindow, &closed), "main-menu");
	fSession.Click(fWindow, kFileX, kQuitY);
	EXPECT_EQ(0, fProgram->Wait());
}

// At ZORVEL_SCALE=2 every window that fits the screen at 2 is twice its
// size, and a click at pixel (2x + 1, 2y + 1) lands on the Be point (x, y):
// on the key grid, the details window's "Modify" and the picker's cell and
// "Modify". On a 1280 × 1024 screen the details window and the picker would
// run off the screen at 2: they are shown at 1, where clicks map back too.
struct ScreenCase {
	const char* screen;
	int dialogScale; // of the details window and the picker
	const char* shotSuffix; // of the screenshots' names
};

void
PrintTo(const ScreenCase& value, std::ostream* out)
{
	*out << value.screen;
}

class ZorvelScaleOnScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ZorvelScaleOnScreen, DrawsAtTheScaleThatFitsAndMapsClicksBack)
{
	const ScreenCase& c = GetParam();
	const std::string name = c.shotSuffix;
	e2e::XSession session(std::string(c.screen) + "x24");
	const auto at = [](int scale, int be) {
		return scale * be + scale / 2;
	};
	e2e::ChildProcess& program = session.Start({"zorvel"}, {"ZORVEL_SCALE=2"});
	Window window = session.WaitForWindow("Zorvel");
	ASSERT_NE(0u, window) << program.Errors();
	EXPECT_EQ(762, session.Geometry(window).width);
	EXPECT_EQ(602, session.Geometry(window).height);
	session.Activate(window);
	session.KeyDown(KeyCodeToXKeycode(kKeyA));
	ASSERT_TRUE(WaitUntil([&] {
		const Framebuffer shot = session.Capture(window);
		return PixelAt(shot, at(2, CellX(kKeyA)), at(2, CellY(kKeyA))) == kLit
			&& PixelAt(shot, at(2, CellX(0)), at(2, CellY(0))) == kUnlit;
	})) << "the held key never lit its cell";
	session.KeyUp(KeyCodeToXKeycode(kKeyA));
	session.SaveScreenshot(session.Capture(window), "main-scale2" + name);

	const int s = c.dialogScale;
	session.Click(window, at(2, CellX(kKeyA)), at(2, CellY(kKeyA)));
	Window details = session.WaitForWindow("Key Mapping");
	ASSERT_NE(0u, details);
	EXPECT_EQ(461 * s, session.Geometry(details).width);
	EXPECT_EQ(336 * s, session.Geometry(details).height);
	session.Activate(details);
	session.SaveScreenshot(
		session.CaptureSettled(details), "details-scale2" + name);
	// The Shift Map line's "Modify", then "Q" and "Modify" in the picker.
	session.Click(details, at(s, 415), at(s, 120));
	Window picker = session.WaitForWindow("Select a character");
	ASSERT_NE(0u, picker);
	const e2e::WindowGeometry geometry = session.Geometry(picker);
	EXPECT_EQ(701 * s, geometry.width);
	EXPECT_EQ(521 * s, geometry.height);
	session.Activate(picker);
	const Framebuffer unpicked = session.CaptureSettled(picker);
	session.Click(picker, at(s, 10 + 20 * 13 + 10), at(s, 10 + 20 * 2 + 10));
	session.SaveScreenshot(
		session.CaptureSettled(picker, &unpicked), "picker-scale2" + name);
	session.Click(picker, at(s, 655), at(s, 480));
	ASSERT_TRUE(session.WaitForNoWindow("Select a character"));
	EXPECT_EQ('Q', BKeymap().GetKey(kKeyA, 2).GetUtf8());
}

INSTANTIATE_TEST_SUITE_P(Screens, ZorvelScaleOnScreen,
	::testing::Values(ScreenCase{"2560x1440", 2, ""},
		ScreenCase{"1280x1024", 1, "-small-screen"}),
	[](const auto& caseInfo) { return std::string(caseInfo.param.screen); });

// However many keys are held, their list keeps its font and runs on to the
// grid's right edge, which clips it: it starts in the pixels it has with
// one key held. At scale 1 and at 2.
class ZorvelHeldKeys : public ::testing::TestWithParam<int> {};

TEST_P(ZorvelHeldKeys, KeepTheirFontAndAreClippedAtTheGrid)
{
	const int scale = GetParam();
	e2e::XSession session(scale == 1 ? "1280x1024x24" : "2560x1440x24");
	e2e::ChildProcess& program =
		session.Start({"zorvel"}, {"ZORVEL_SCALE=" + std::to_string(scale)});
	Window window = session.WaitForWindow("Zorvel");
	ASSERT_NE(0u, window) << program.Errors();
	session.Activate(window);
	// The line in the window: (30, 239) to the grid's edge at 350.
	const int top = 239 * scale, bottom = 250 * scale;
	const int left = 30 * scale, edge = 351 * scale;
	const auto row = [&](const Framebuffer& shot, int right) {
		std::vector<uint32> pixels;
		for (int y = top; y < bottom; y++) {
			for (int x = left; x < right; x++)
				pixels.push_back(shot.Pixel(x, y));
		}
		return pixels;
	};
	const auto inkIn = [&](const Framebuffer& shot, int from, int to) {
		for (int y = top; y < bottom; y++) {
			for (int x = from; x < to; x++) {
				const rgb_color c = PixelAt(shot, x, y);
				if (c.red + c.green + c.blue < 3 * 140)
					return true;
			}
		}
		return false;
	};
	// "60 - 0x3C" alone, then it and eleven more letters.
	const std::vector<uint8> keys = {
		0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x4C, 0x4D, 0x4E};
	session.KeyDown(KeyCodeToXKeycode(keys[0]));
	ASSERT_TRUE(WaitUntil([&] {
		return PixelAt(session.Capture(window), scale * CellX(keys[0]),
				   scale * CellY(keys[0]))
			== kLit;
	}));
	session.KeyUp(KeyCodeToXKeycode(keys[0]));
	const int firstEnd = left + 40 * scale;
	const std::vector<uint32> alone = row(session.Capture(window), firstEnd);
	for (uint8 key : keys)
		session.KeyDown(KeyCodeToXKeycode(key));
	ASSERT_TRUE(WaitUntil([&] {
		return inkIn(session.Capture(window), edge - 4 * scale, edge);
	})) << "the list never reached the grid's edge";
	const Framebuffer shot = session.Capture(window);
	for (uint8 key : keys)
		session.KeyUp(KeyCodeToXKeycode(key));
	EXPECT_EQ(alone, row(shot, firstEnd)) << "the list was drawn narrower";
	EXPECT_FALSE(inkIn(shot, edge, 370 * scale)) << "drawn past the grid";
	session.SaveScreenshot(
		shot, "main-twelve-keys-scale" + std::to_string(scale));
}

INSTANTIATE_TEST_SUITE_P(Scales, ZorvelHeldKeys, ::testing::Values(1, 2));

// Without ZORVEL_SCALE or GDK_SCALE, the display's Xft.dpi chooses; either
// variable comes first.
TEST(ZorvelScale, FollowsXftDpiUnlessTheEnvironmentSaysOtherwise)
{
	e2e::XSession session;
	ASSERT_EQ(
		0, session.Run({"xrdb", "-nocpp", "-merge"}, "Xft.dpi: 192\n").status);
	const struct {
		std::vector<std::string> environment;
		int width;
		int height;
	} cases[] = {
		{{}, 762, 602},
		{{"ZORVEL_SCALE=1"}, 381, 301},
		{{"GDK_SCALE=3"}, 1143, 903},
	};
	for (const auto& c : cases) {
		e2e::ChildProcess& program = session.Start({"zorvel"}, c.environment);
		Window window = session.WaitForWindow("Zorvel");
		ASSERT_NE(0u, window) << program.Errors();
		EXPECT_EQ(c.width, session.Geometry(window).width);
		EXPECT_EQ(c.height, session.Geometry(window).height);
		session.Close(window);
		EXPECT_EQ(0, program.Wait());
	}
}

TEST_F(ZorvelProgram, TheCloseBoxEndsWithStatus0AndClosesTheDetails)
{
	Start();
	fSession.Click(fWindow, CellX(0), CellY(0));
	ASSERT_NE(0u, fSession.WaitForWindow("Key Mapping"));
	fSession.Close(fWindow);
	EXPECT_EQ(0, fProgram->Wait());
	EXPECT_TRUE(fSession.WaitForNoWindow("Key Mapping"));
}

} // namespace
