// The "Choose a modifier" window on the headless display: the role it opens
// with, what "Modify" leaves in the system keymap and in the details
// windows, and that "Cancel" and the close box change nothing.
#include "InfoKeymapFixture.h"
#include "common/HeadlessApp.h"
#include "gui/GuiZorvelInfoWindow.h"
#include "gui/GuiZorvelModifiersView.h"
#include "gui/GuiZorvelModifiersWindow.h"
#include "model/keymap.h"
#include "common/ScopedEnvironment.h"

#include <Alert.h>
#include <Box.h>
#include <Control.h>
#include <StringView.h>
#include <TextView.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using BPrivate::display_window_id;
using BPrivate::kNoDisplayWindow;

namespace {

const BRect kChooserFrame(350, 150, 630, 530);
const BRect kInfoFrame(150, 250, 610, 585);
const char* const kKeymapFile = "/tmp/ZorvelKeymap.txt";

// Which key holds which role in every case, whatever the starting keymap.
const std::vector<std::string> kRoleLines = {"CapsLock = 0x3B",
	"ScrollLock = 0x0F", "NumLock = 0x22", "LShift = 0x4B", "RShift = 0x56",
	"LCommand = 0x5D", "RCommand = 0x5F", "LControl = 0x5C", "RControl = 0x60",
	"LOption = 0x66", "ROption = 0x67", "Menu = 0x68"};

// The role lines, then `lines`, which win where both name a line.
void
LoadRolesWith(const std::vector<std::string>& lines)
{
	std::vector<std::string> all = kRoleLines;
	all.insert(all.end(), lines.begin(), lines.end());
	LoadKeymapWithLines(all);
}

const char* const kRadioNames[] = {"NotMod", "CapsLock", "ScrollLock",
	"NumLock", "LeftShift", "RightShift", "LeftCommand", "RightCommand",
	"LeftControl", "RightControl", "LeftOption", "RightOption", "Menu"};

// Centres in the chooser, in window coordinates (the box is inset 10).
BPoint
RadioOfRole(int role)
{
	return BPoint(10 + 30, 10 + 27 + 20 * role);
}
const BPoint kCancel(10 + 42, 10 + 340);
const BPoint kModify(10 + 97, 10 + 340);

// The names of the radio buttons that are on.
std::vector<std::string>
RadiosOn(HeadlessApp& app, display_window_id id)
{
	std::vector<std::string> on;
	app.WithWindow(id, [&](BWindow* window) {
		for (const char* name : kRadioNames) {
			BControl* radio = dynamic_cast<BControl*>(window->FindView(name));
			ASSERT_NE(radio, nullptr) << name;
			if (radio->Value() == B_CONTROL_ON)
				on.push_back(name);
		}
	});
	return on;
}

std::string
ModifierLine(HeadlessApp& app, display_window_id id)
{
	std::string text;
	app.WithWindow(id, [&](BWindow* window) {
		text = static_cast<BStringView*>(window->FindView("lbl0"))->Text();
	});
	return text;
}

struct FileState {
	std::string contents;
	timespec modified;
};

FileState
StateOf(const std::string& path)
{
	struct stat status = {};
	stat(path.c_str(), &status);
	return {ReadFile(path), status.st_mtim};
}

std::string
StorePath()
{
	return std::string(getenv("XDG_CONFIG_HOME")) + "/zorvel/system.keymap";
}

// A details window for the key, then the chooser from its modifier button.
struct OpenChooser {
	display_window_id info;
	display_window_id chooser;
};

OpenChooser
OpenFromDetails(HeadlessApp& app, int key)
{
	new ZorvelInfoWindow(kInfoFrame, key);
	display_window_id info = app.Display().WaitForWindow("Key Mapping");
	EXPECT_TRUE(app.WaitIdle());
	app.Display().Click(info, BPoint(415, 70));
	EXPECT_TRUE(app.WaitIdle());
	return {info, app.Display().FindWindow("Choose a modifier")};
}

} // namespace

struct OpeningCase {
	const char* what;
	std::vector<std::string> lines;
	int key;
	const char* on;
};

void
PrintTo(const OpeningCase& c, std::ostream* out)
{
	*out << c.what;
}

class ModifiersOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(ModifiersOpening, TurnsTheKeysRoleOn)
{
	const OpeningCase& c = GetParam();
	LoadRolesWith(c.lines);
	HeadlessApp app;
	new GuiZorvelModifiersWindow(kChooserFrame, c.key);
	display_window_id id = app.Display().WaitForWindow("Choose a modifier");
	ASSERT_NE(id, kNoDisplayWindow);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(app.Display().FrameOf(id), kChooserFrame);
	EXPECT_EQ(RadiosOn(app, id), std::vector<std::string>{c.on});
}

INSTANTIATE_TEST_SUITE_P(Roles, ModifiersOpening,
	::testing::Values(OpeningCase{"NoRole", {}, 0x3C, "NotMod"},
		OpeningCase{"OneRole", {}, 0x4B, "LeftShift"},
		OpeningCase{
			"TwoRoles", {"LShift = 0x3C", "RShift = 0x3C"}, 0x3C, "RightShift"},
		OpeningCase{"KeyZeroAllRolesHeld", {}, 0, "NotMod"},
		OpeningCase{"KeyZeroTwoRolesFree", {"ROption = 0x00", "Menu = 0x00"}, 0,
			"Menu"}),
	[](const auto& caseInfo) { return std::string(caseInfo.param.what); });

// The role each key holds afterwards, as a fresh snapshot reads it.
struct KeyRole {
	int key;
	int role;
};

struct ModifyCase {
	const char* what;
	std::vector<std::string> lines;
	int key;
	int click; // the role to click, -1 for none
	const char* modifierLine;
	std::vector<KeyRole> roles;
	bool unchanged;
};

void
PrintTo(const ModifyCase& c, std::ostream* out)
{
	*out << c.what;
}

class ModifiersModify : public ::testing::TestWithParam<ModifyCase> {};

TEST_P(ModifiersModify, AppliesTheRoleAndRefreshesTheDetails)
{
	const ModifyCase& c = GetParam();
	LoadRolesWith(c.lines);
	remove(kKeymapFile);
	BString before = BKeymap().SourceText();
	HeadlessApp app;
	OpenChooser open = OpenFromDetails(app, c.key);
	ASSERT_NE(open.chooser, kNoDisplayWindow);
	if (c.click >= 0) {
		app.Display().Click(open.chooser, RadioOfRole(c.click));
		ASSERT_TRUE(app.WaitIdle());
	}
	app.Display().Click(open.chooser, kModify);
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(app.Display().FindWindow("Choose a modifier"), kNoDisplayWindow);
	EXPECT_EQ(ModifierLine(app, open.info),
		std::string("Modifier              : ") + c.modifierLine);
	BKeymap after;
	for (const KeyRole& expected : c.roles) {
		EXPECT_EQ(after.ModifierNum(expected.key), expected.role)
			<< "key " << expected.key;
	}
	if (c.unchanged) {
		EXPECT_EQ(after.SourceText(), before);
	}
	// Written and loaded even when nothing changed.
	EXPECT_EQ(ReadFile(kKeymapFile), after.SourceText().String());
}

INSTANTIATE_TEST_SUITE_P(Choices, ModifiersModify,
	::testing::Values(
		// Left Shift taken away: role 4 is held by no key, so key 0 has it.
		ModifyCase{"NoneForAKeyWithARole", {}, 0x4B, 0, "Not a modifier",
			{{0x4B, 0}, {0x56, 5}, {0, 4}}, false},
		// The menu key loses its role; the left shift key gives up its own.
		ModifyCase{"MenuHeldByAnotherKey", {}, 0x4B, 12, "Menu",
			{{0x4B, 12}, {0x68, 0}, {0, 4}}, false},
		ModifyCase{
			"NoChangeOneRole", {}, 0x4B, -1, "Left Shift", {{0x4B, 4}}, true},
		ModifyCase{"NoChangeNoRole", {}, 0x3C, -1, "Not a modifier",
			{{0x3C, 0}}, true},
		// Keeps the higher of the two roles only.
		ModifyCase{"NoChangeTwoRoles", {"LShift = 0x3C", "RShift = 0x3C"}, 0x3C,
			-1, "Right Shift", {{0x3C, 5}, {0, 4}}, false},
		ModifyCase{"NoChangeKeyZero", {"ROption = 0x00", "Menu = 0x00"}, 0, -1,
			"Menu", {{0, 12}, {0x67, 0}, {0x68, 0}}, true}),
	[](const auto& caseInfo) { return std::string(caseInfo.param.what); });

enum CancelWay { kCancelButton, kCloseBox, kEscapeKey };

class ModifiersCancel : public ::testing::TestWithParam<CancelWay> {};

TEST_P(ModifiersCancel, ChangesNothing)
{
	const CancelWay way = GetParam();
	LoadRolesWith({});
	{
		std::ofstream sentinel(kKeymapFile, std::ios::trunc);
		sentinel << "left by the test\n";
	}
	FileState file = StateOf(kKeymapFile);
	FileState store = StateOf(StorePath());
	ASSERT_FALSE(store.contents.empty());

	HeadlessApp app;
	OpenChooser open = OpenFromDetails(app, 0x4B);
	ASSERT_NE(open.chooser, kNoDisplayWindow);
	app.Display().Click(open.chooser, RadioOfRole(12));
	ASSERT_TRUE(app.WaitIdle());
	if (way == kCloseBox)
		app.Display().Close(open.chooser);
	else if (way == kEscapeKey)
		app.Display().PressKey(open.chooser, 0x01);
	else
		app.Display().Click(open.chooser, kCancel);
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(app.Display().FindWindow("Choose a modifier"), kNoDisplayWindow);
	EXPECT_EQ(
		ModifierLine(app, open.info), "Modifier              : Left Shift");
	FileState fileAfter = StateOf(kKeymapFile);
	EXPECT_EQ(fileAfter.contents, file.contents);
	EXPECT_EQ(fileAfter.modified.tv_sec, file.modified.tv_sec);
	EXPECT_EQ(fileAfter.modified.tv_nsec, file.modified.tv_nsec);
	EXPECT_EQ(StateOf(StorePath()).contents, store.contents);
	EXPECT_EQ(BKeymap().ModifierNum(0x68), 12);
}

std::string
CancelWayName(const ::testing::TestParamInfo<CancelWay>& way)
{
	const char* const names[] = {"CancelButton", "CloseBox", "EscapeKey"};
	return names[way.param];
}

INSTANTIATE_TEST_SUITE_P(Ways, ModifiersCancel,
	::testing::Values(kCancelButton, kCloseBox, kEscapeKey), CancelWayName);

// The keyboard starts on the key's role; Tab leaves the choice alone until
// Space turns a role on; Enter is "Modify".
TEST(ModifiersKeyboard, TabAndSpaceChooseAndEnterApplies)
{
	LoadRolesWith({});
	HeadlessApp app;
	OpenChooser open = OpenFromDetails(app, 0x4B);
	ASSERT_NE(open.chooser, kNoDisplayWindow);
	auto focusName = [&] {
		std::string name;
		app.WithWindow(open.chooser, [&](BWindow* window) {
			name = window->CurrentFocus() != NULL
				? window->CurrentFocus()->Name()
				: "";
		});
		return name;
	};
	EXPECT_EQ(focusName(), "LeftShift");
	app.Display().PressKey(open.chooser, 0x26); // Tab
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(focusName(), "RightShift");
	EXPECT_EQ(
		RadiosOn(app, open.chooser), std::vector<std::string>{"LeftShift"});
	app.Display().PressKey(open.chooser, 0x5e); // Space
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(
		RadiosOn(app, open.chooser), std::vector<std::string>{"RightShift"});
	app.Display().PressKey(open.chooser, 0x47); // Enter
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(app.Display().FindWindow("Choose a modifier"), kNoDisplayWindow);
	EXPECT_EQ(
		ModifierLine(app, open.info), "Modifier              : Right Shift");
	EXPECT_EQ(BKeymap().ModifierNum(0x4B), 5);
	EXPECT_EQ(BKeymap().ModifierNum(0x56), 0);
}

// One broadcast reaches every details window.
TEST(ModifiersBroadcast, RefreshesEveryDetailsWindow)
{
	LoadRolesWith({});
	HeadlessApp app;
	std::vector<display_window_id> details;
	for (int i = 0; i < 2; i++) {
		new ZorvelInfoWindow(kInfoFrame, 0x4B);
		ASSERT_TRUE(app.WaitIdle());
		details.push_back(app.Display().FindWindow("Key Mapping"));
	}
	ASSERT_NE(details[0], details[1]);
	new GuiZorvelModifiersWindow(kChooserFrame, 0x4B);
	display_window_id chooser =
		app.Display().WaitForWindow("Choose a modifier");
	ASSERT_TRUE(app.WaitIdle());
	app.Display().Click(chooser, RadioOfRole(12));
	ASSERT_TRUE(app.WaitIdle());
	app.Display().Click(chooser, kModify);
	ASSERT_TRUE(app.WaitIdle());

	for (display_window_id id : details)
		EXPECT_EQ(ModifierLine(app, id), "Modifier              : Menu");
}

// A load that fails is shown; the chooser then still closes, and the keymap
// is as it was.
TEST(ModifiersFailure, AFailedLoadIsShownAndTheChooserStillCloses)
{
	// keymap -l cannot make a store below a regular file. Set before any
	// window thread reads the environment.
	std::string blocker = std::string(getenv("XDG_CONFIG_HOME")) + "/file";
	std::ofstream(blocker) << "not a folder\n";
	ScopedEnvironment home("XDG_CONFIG_HOME", blocker + "/home");

	HeadlessApp app;
	OpenChooser open = OpenFromDetails(app, 0x4B);
	ASSERT_NE(open.chooser, kNoDisplayWindow);
	app.Display().Click(open.chooser, RadioOfRole(12));
	ASSERT_TRUE(app.WaitIdle());
	app.Display().Click(open.chooser, kModify);

	display_window_id alert = app.Display().WaitForWindow("Keymap");
	ASSERT_NE(alert, kNoDisplayWindow);
	// Built once it is shown.
	for (int i = 0; i < 500 && !app.Display().IsShown(alert); i++)
		usleep(10000);
	ASSERT_TRUE(app.Display().IsShown(alert));
	app.WithWindow(alert, [](BWindow* window) {
		std::string text = static_cast<BAlert*>(window)->TextView()->Text();
		EXPECT_EQ(text.rfind("The modifier could not be changed.", 0), 0u)
			<< text;
	});
	EXPECT_NE(app.Display().FindWindow("Choose a modifier"), kNoDisplayWindow);
	app.Display().PressKey(alert, 0x47); // Enter
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(app.Display().FindWindow("Choose a modifier"), kNoDisplayWindow);
	EXPECT_EQ(
		ModifierLine(app, open.info), "Modifier              : Left Shift");
	EXPECT_EQ(BKeymap().ModifierNum(0x68), 12);
}

// The chooser names its key, and tells under the choices what a role taken
// from another key leaves that key.
TEST(ModifiersMove, TheLinesSayWhereTheChosenRoleIsNow)
{
	// Key 0x5C is Left Control; key 0x68 is Menu and Right Option.
	LoadRolesWith({"ROption = 0x68"});
	const BKeymap keymap;
	struct Case {
		int key;
		int role;
		const char* first;
		const char* second;
	};
	const Case cases[] = {
		{0x3B, 8, "Left Control is on key 0x5C now;",
			"that key will have no role"},
		{0x3B, 12, "Menu is on key 0x68 now;",
			"that key will stay Right Option"},
		{0x5C, 8, "", ""},
		{0x3B, 0, "", ""},
		{0x3B, 1, "", ""},
	};
	for (const Case& c : cases) {
		BString first, second;
		GuiZorvelModifiersView::MoveLines(
			keymap, c.key, c.role, &first, &second);
		EXPECT_STREQ(first.String(), c.first) << c.key << " " << c.role;
		EXPECT_STREQ(second.String(), c.second) << c.key << " " << c.role;
	}

	HeadlessApp app;
	new GuiZorvelModifiersWindow(kChooserFrame, 0x3B);
	display_window_id id = app.Display().WaitForWindow("Choose a modifier");
	ASSERT_NE(id, kNoDisplayWindow);
	ASSERT_TRUE(app.WaitIdle());
	auto lines = [&] {
		std::string text;
		app.WithWindow(id, [&](BWindow* window) {
			text = std::string(
					   static_cast<BBox*>(window->FindView("Box1"))->Label())
				+ "|"
				+ static_cast<BStringView*>(window->FindView("lbl0"))->Text()
				+ "|"
				+ static_cast<BStringView*>(window->FindView("lbl1"))->Text();
		});
		return text;
	};
	EXPECT_EQ(lines(), "Select a modifier for key 0x3B||");
	app.Display().Click(id, RadioOfRole(8));
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(lines(),
		"Select a modifier for key 0x3B|Left Control is on key 0x5C now;"
		"|that key will have no role");
	app.Display().Click(id, RadioOfRole(1));
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(lines(), "Select a modifier for key 0x3B||");
}
