// The system keymap on a real X display (an Xvfb of the test's own): the
// desktop's own keymap is kept and only changed keys are overlaid, checked
// against snapshots of every key state; loads reach programs already
// running; a load the display refuses changes nothing.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

#include <DefaultKeymap.h>
#include <DesktopLayout.h>
#include <DisplayKeyboard.h>
#include <EvdevKeys.h>
#include <KeyCodes.h>
#include <KeymapWriter.h>
#include <SystemKeymap.h>
#include <XkbKeyUpdater.h>

#include "DisplaySnapshot.h"
#include "KeyClient.h"
#include "KeymapFixtures.h"
#include "common/XvfbServer.h"
#include "keymap/RunKeymap.h"

#include <X11/XKBlib.h>

using namespace BPrivate;

namespace {

// X keycodes (evdev + 8).
const unsigned kXKeyA = 38, kXKeyS = 39, kXLeftShift = 50, kXLeftOption = 133,
			   kXCapsLock = 66, kXNumLock = 77, kXPad7 = 79, kXEnter = 36,
			   kXKeyGrave = 49;

struct DesktopCase {
	const char* what;
	std::vector<std::string> setxkbmap;
};

const DesktopCase kDesktops[] = {
	{"us", {"-layout", "us", "-variant", "", "-option", ""}},
	{"de", {"-layout", "de", "-variant", "", "-option", ""}},
	{"us,ru",
		{"-layout", "us,ru", "-variant", ",", "-option", "", "-option",
			"grp:alt_shift_toggle,compose:ralt,ctrl:nocaps"}},
};

std::string
Text(const BString& text)
{
	return std::string(text.String(), text.Length());
}

// The text with one cell changed, as the program writes it: no base line.
std::string
WithCell(const std::string& text, uint8 key, int32 table, const char* utf8)
{
	KeymapData data = Parse(text);
	data.tables[table - 1][key] = Entry(utf8);
	return Text(WriteKeymapSource(data));
}

// The default with the A key given a different character in each of its
// eight tables (one of them U+2603, which has no keysym name) and the S key
// none at all.
std::string
TestKeymapText()
{
	KeymapData data = DefaultKeymap();
	const char* aKey[] = {
		"a", "A", "\u00e0", "\u00c0", "\u2603", "\u00e5", "\u00c5", "\u20ac"};
	for (int32 table = kNormalTable; table <= kOptionCapsShiftTable; table++)
		data.tables[table - 1][kKeyA] = Entry(aKey[table - 1]);
	for (int32 table = kNormalTable; table <= kControlTable; table++)
		data.tables[table - 1][kKeyS] = KeymapEntry{};
	return Text(WriteKeymapSource(data));
}

// Only states of key A in group 1 that select its normal table: neither
// Shift, Caps Lock nor the level-three shift, Num Lock either way.
bool
IsNormalStateOfKeyA(const Difference& difference)
{
	return difference.keycode == kXKeyA && difference.group == 0
		&& !difference.modifierMap
		&& (difference.combination & ~DisplaySnapshot::kNumLock) == 0;
}

// The keys whose symbols the server announced changed (XkbMapNotify) while
// `work` ran, seen on a connection of the test's own.
std::set<unsigned>
KeysChangedBy(const std::string& display, const std::function<void()>& work)
{
	int major = XkbMajorVersion, minor = XkbMinorVersion, xkbEvent = 0;
	Display* connection = XkbOpenDisplay(
		display.c_str(), &xkbEvent, nullptr, &major, &minor, nullptr);
	std::set<unsigned> keys;
	if (connection == nullptr) {
		ADD_FAILURE() << "cannot open display " << display;
		return keys;
	}
	XkbSelectEvents(
		connection, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
	XSync(connection, False);
	work();
	XSync(connection, False);
	while (XPending(connection) > 0) {
		XkbEvent event;
		XNextEvent(connection, &event.core);
		if (event.type != xkbEvent || event.any.xkb_type != XkbMapNotify)
			continue;
		for (int key = 0; key < event.map.num_key_syms; key++)
			keys.insert(event.map.first_key_sym + key);
	}
	XCloseDisplay(connection);
	return keys;
}

class DisplayKeymapTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fServer.Name().empty()) << "cannot start Xvfb";
		fDisplay = "DISPLAY=" + fServer.Name();
		// Each case starts with no store, also when the suite runs in one
		// process.
		unlink(
			(std::string(getenv("XDG_CONFIG_HOME")) + "/zorvel/system.keymap")
				.c_str());
	}

	KeymapRun Keymap(
		const std::vector<std::string>& args, const std::string& input = "")
	{
		return RunKeymap(args, input, {fDisplay});
	}

	void Load(const std::string& text)
	{
		KeymapRun run = Keymap({"-l"}, text);
		ASSERT_EQ(run.status, 0) << run.err;
		ASSERT_EQ(run.err, "");
	}

	std::string Dump()
	{
		KeymapRun run = Keymap({"-d"});
		EXPECT_EQ(run.status, 0) << run.err;
		return run.out;
	}

	// The desktop switches layout, and the store follows at once as it does
	// where the watcher runs.
	void SetDesktop(const DesktopCase& desktop)
	{
		ASSERT_EQ(Setxkbmap(fServer.Name(), desktop.setxkbmap), 0)
			<< desktop.what;
		KeymapRun run = Keymap({"--apply"});
		ASSERT_EQ(run.status, 0) << run.err;
	}

	DisplaySnapshot Snapshot() { return DisplaySnapshot(fServer.Name()); }

	static ino_t StoreInode()
	{
		struct stat info = {};
		stat((std::string(getenv("XDG_CONFIG_HOME")) + "/zorvel/system.keymap")
				 .c_str(),
			&info);
		return info.st_ino;
	}

	XvfbServer fServer;
	std::string fDisplay;
};

} // namespace

// -d | -l, the program's own text of the same keymap (no base line), and
// --apply leave every key state of the display as it was.
TEST_F(DisplayKeymapTest, ALoadThatChangesNothingLeavesEveryKeyState)
{
	for (const DesktopCase& desktop : kDesktops) {
		SetDesktop(desktop);
		DisplaySnapshot before = Snapshot();
		ASSERT_TRUE(before.IsValid());
		std::string dumped = Dump();
		Load(dumped);
		EXPECT_EQ(Lines(Snapshot().DifferencesFrom(before)), "")
			<< desktop.what;
		Load(Text(WriteKeymapSource(Parse(dumped))));
		EXPECT_EQ(Keymap({"--apply"}).status, 0);
		EXPECT_EQ(Lines(Snapshot().DifferencesFrom(before)), "")
			<< desktop.what;
		EXPECT_EQ(Dump(), dumped);
	}
}

// Key A's normal table set to é changes only the two states that select it
// (Num Lock on and off), in group 1: the Cyrillic second group, the caps and
// option levels and every other key stay the desktop's. A client that was
// typing before sees it (one that has never typed loads its keyboard only
// at its first key, and then misses the notice of the next load).
TEST_F(DisplayKeymapTest, OneChangedCellChangesOnlyTheStatesOfItsTable)
{
	KeyClient client(fServer.Name());
	ASSERT_TRUE(client.IsOpen());
	ASSERT_EQ(client.Type(kXKeyS), "s");
	for (const DesktopCase& desktop : kDesktops) {
		SetDesktop(desktop);
		DisplaySnapshot before = Snapshot();
		Load(WithCell(Dump(), kKeyA, kNormalTable, "\u00e9"));
		std::vector<Difference> differences =
			Snapshot().DifferencesFrom(before);
		EXPECT_EQ(differences.size(), 2u) << Lines(differences);
		for (const Difference& difference : differences)
			EXPECT_TRUE(IsNormalStateOfKeyA(difference)) << difference.text;
		EXPECT_EQ(client.Type(kXKeyA), "\u00e9") << desktop.what;
		EXPECT_EQ(client.Type(kXKeyA, {kXLeftShift}), "A") << desktop.what;
		ASSERT_EQ(Keymap({"--import"}).status, 0);
	}
}

// Caps Lock's key given the left control role, as the modifier chooser
// gives it: that key becomes Control, the key that held the role types
// nothing and sets nothing, and no other key changes.
TEST_F(DisplayKeymapTest, AMovedRoleChangesOnlyItsTwoKeys)
{
	const unsigned kXLeftControl = 37;
	SetDesktop(kDesktops[1]);
	DisplaySnapshot before = Snapshot();
	KeymapData data = Parse(Dump());
	data.modifierKeys[kLeftControlRole - 1] = kKeyCapsLock;
	data.modifierKeys[kCapsLockRole - 1] = 0;
	Load(Text(WriteKeymapSource(data)));
	DisplaySnapshot after = Snapshot();
	for (const Difference& difference : after.DifferencesFrom(before)) {
		EXPECT_TRUE(difference.keycode == kXCapsLock
			|| difference.keycode == kXLeftControl)
			<< difference.text;
	}
	EXPECT_EQ(after.Syms(kXCapsLock, 0, 0),
		std::vector<xkb_keysym_t>{XKB_KEY_Control_L});
	EXPECT_EQ(after.Syms(kXLeftControl, 0, 0),
		std::vector<xkb_keysym_t>{XKB_KEY_VoidSymbol});
	KeymapData onDisplay;
	BString error;
	ASSERT_EQ(
		DisplayKeyboard(fServer.Name().c_str()).Import(&onDisplay, &error),
		B_OK);
	EXPECT_EQ(
		onDisplay.modifierKeys[kLeftControlRole - 1], uint32(kKeyCapsLock));
	EXPECT_EQ(onDisplay.modifierKeys[kCapsLockRole - 1], 0u);
}

// Characters of every kind in every table of one key, a keypad key, a cell
// emptied, roles moved: what the display types reads back as the keymap
// loaded, and only the keys changed type otherwise than the desktop's.
TEST_F(DisplayKeymapTest, EveryKindOfChangeComesBack)
{
	for (const DesktopCase& desktop : kDesktops) {
		SetDesktop(desktop);
		DisplaySnapshot before = Snapshot();
		KeymapData data = Parse(Dump());
		const uint32 controlKey = data.modifierKeys[kLeftControlRole - 1];
		const char* characters[] = {
			"\u2603", "\x1c", "\x10", "\u00e9", "\u20ac", "\x7f", "\x05", "q"};
		for (int32 table = kNormalTable; table <= kOptionCapsShiftTable;
			 table++)
			data.tables[table - 1][kKeyQ] = Entry(characters[table - 1]);
		data.tables[kNormalTable - 1][kKeyPad7] = Entry("x");
		data.tables[kShiftTable - 1][kKeyW] = KeymapEntry{};
		data.modifierKeys[kLeftOptionRole - 1] = kKeyMenu;
		data.modifierKeys[kMenuRole - 1] = 0;
		data.modifierKeys[kLeftControlRole - 1] = kKeyCapsLock;
		data.modifierKeys[kCapsLockRole - 1] = 0;
		Load(Text(WriteKeymapSource(data)));
		KeymapData back;
		BString error;
		ASSERT_EQ(
			DisplayKeyboard(fServer.Name().c_str()).Import(&back, &error), B_OK)
			<< error.String();
		ExpectSameOnDisplay(back, data);
		std::set<unsigned> changed;
		for (uint32 key : {uint32(kKeyQ), uint32(kKeyPad7), uint32(kKeyW),
				 uint32(kKeyMenu), uint32(kKeyCapsLock), controlKey})
			changed.insert(KeyCodeToEvdev(key) + kXKeycodeOffset);
		for (const Difference& difference : Snapshot().DifferencesFrom(before))
			EXPECT_EQ(changed.count(difference.keycode), 1u)
				<< desktop.what << ": " << difference.text;
		ASSERT_EQ(Keymap({"--import"}).status, 0);
	}
}

// The text of before a change brings every key state back, the way the
// program's start-up backup and File > Restore Keymap do it.
TEST_F(DisplayKeymapTest, LoadingTheEarlierTextRestoresEveryKeyState)
{
	SetDesktop(kDesktops[2]);
	DisplaySnapshot before = Snapshot();
	std::string backup = Dump();
	Load(WithCell(backup, kKeyA, kNormalTable, "\u00e9"));
	Load(WithCell(Dump(), kKeyPad7, kShiftTable, "x"));
	ASSERT_NE(Lines(Snapshot().DifferencesFrom(before)), "");
	Load(backup);
	EXPECT_EQ(Lines(Snapshot().DifferencesFrom(before)), "");
	EXPECT_EQ(Dump(), backup);
}

// A change on top of one already loaded changes only the keys that differ
// in the server; the states are those that composing the whole keymap again
// gives (--apply), a key set back types as the desktop's, and a running
// client sees each change.
TEST_F(DisplayKeymapTest, UpdatingOnlyTheChangedKeysGivesTheComposedStates)
{
	SetDesktop(kDesktops[2]);
	KeyClient client(fServer.Name());
	ASSERT_EQ(client.Type(kXKeyS), "s");
	DisplaySnapshot desktop = Snapshot();
	std::string plain = Dump();
	Load(WithCell(plain, kKeyA, kNormalTable, "\u00e9"));
	Load(WithCell(plain, kKeyPad7, kShiftTable, "x"));
	EXPECT_EQ(client.Type(kXKeyA), "a");
	EXPECT_EQ(client.Type(kXPad7, {}, {kXNumLock}), "x");
	DisplaySnapshot updated = Snapshot();
	for (const Difference& difference : updated.DifferencesFrom(desktop))
		EXPECT_EQ(difference.keycode, kXPad7) << difference.text;
	ASSERT_EQ(Keymap({"--apply"}).status, 0);
	EXPECT_EQ(Lines(Snapshot().DifferencesFrom(updated)), "");
	Load(plain);
	EXPECT_EQ(Lines(Snapshot().DifferencesFrom(desktop)), "");
}

// A one-key change on a store of many changes (the default keymap's on a
// desktop of two groups, among them a keypad key, which has one group
// there) sends that key alone: every other key already holds its change.
TEST_F(DisplayKeymapTest, AOneKeyChangeOnAStoreOfManyChangesSendsThatKeyAlone)
{
	SetDesktop(kDesktops[2]);
	const std::string many = WithCell(
		Text(WriteKeymapSource(DefaultKeymap())), kKeyPad7, kShiftTable, "x");
	Load(many);
	Load(WithCell(many, kKeyA, kNormalTable, "\u00e9"));
	const std::set<unsigned> sent = KeysChangedBy(fServer.Name(),
		[&] { Load(WithCell(many, kKeyA, kNormalTable, "\u00e8")); });
	EXPECT_EQ(sent, std::set<unsigned>{kXKeyA});
}

// The display holds what another store loaded (as after a load killed
// between the display and the store): the next -l brings it up to date
// with this store, only its own changes left, and so does --apply.
TEST_F(DisplayKeymapTest, ALoadBringsTheDisplayUpToDateWithTheStore)
{
	const unsigned kXKeyW = 25;
	SetDesktop(kDesktops[0]);
	DisplaySnapshot desktop = Snapshot();
	std::string plain = Dump();
	Load(WithCell(plain, kKeyA, kNormalTable, "\u00e9"));
	std::string other = std::string(getenv("XDG_CONFIG_HOME")) + "/other";
	KeymapRun run = RunKeymap({"-l"}, WithCell(plain, kKeyS, kNormalTable, "x"),
		{fDisplay, "XDG_CONFIG_HOME=" + other});
	ASSERT_EQ(run.status, 0) << run.err;
	ASSERT_EQ(Keymap({"--apply"}).status, 0);
	for (const Difference& difference : Snapshot().DifferencesFrom(desktop))
		EXPECT_EQ(difference.keycode, kXKeyA) << difference.text;
	run = RunKeymap({"-l"}, WithCell(plain, kKeyS, kNormalTable, "x"),
		{fDisplay, "XDG_CONFIG_HOME=" + other});
	ASSERT_EQ(run.status, 0) << run.err;
	std::string both = WithCell(WithCell(plain, kKeyA, kNormalTable, "\u00e9"),
		kKeyW, kNormalTable, "\u00e8");
	Load(both);
	for (const Difference& difference : Snapshot().DifferencesFrom(desktop)) {
		EXPECT_TRUE(
			difference.keycode == kXKeyA || difference.keycode == kXKeyW)
			<< difference.text;
	}
}

// After the desktop switches to de, --apply records the new base: -d names
// it and shows its layout (0x2C is 'z') with the change still on top, the
// display types the change and everything else (the dead keys too) as de.
TEST_F(DisplayKeymapTest, ALayoutSwitchKeepsTheChangesOnTheNewLayout)
{
	// Brought up to date by --apply, or by -d itself where no watcher ran:
	// what -d prints (the program's backup among it) is the keyboard the
	// desktop has.
	for (const char* option : {"--apply", "-d"}) {
		SetDesktop(kDesktops[0]);
		Load(WithCell(Dump(), kKeyA, kNormalTable, "\u00e9"));
		ASSERT_EQ(Setxkbmap(fServer.Name(), kDesktops[1].setxkbmap), 0);
		DisplaySnapshot de = Snapshot();
		ASSERT_EQ(de.Syms(kXKeyGrave, 0, 0),
			std::vector<xkb_keysym_t>{XKB_KEY_dead_circumflex});
		KeymapRun run = Keymap({option});
		ASSERT_EQ(run.status, 0) << run.err;
		EXPECT_EQ(run.err, "") << option;
		// On the same base a dump reads the store alone.
		const ino_t store = StoreInode();
		std::string dumped = Dump();
		EXPECT_EQ(StoreInode(), store) << option;
		if (std::string(option) == "-d") {
			EXPECT_EQ(run.out, dumped);
		}
		EXPECT_TRUE(dumped.find("\n# Base: rules=evdev model=pc105 layout=de"
								" variant= options=\n")
			!= std::string::npos)
			<< option << dumped.substr(0, 100);
		KeymapData data = Parse(dumped);
		EXPECT_EQ(data.tables[kNormalTable - 1][kKeyY], Entry("z")) << option;
		EXPECT_EQ(data.tables[kNormalTable - 1][kKeyA], Entry("\u00e9"))
			<< option;
		std::vector<Difference> differences = Snapshot().DifferencesFrom(de);
		EXPECT_EQ(differences.size(), 2u) << option << Lines(differences);
		for (const Difference& difference : differences)
			EXPECT_TRUE(IsNormalStateOfKeyA(difference)) << difference.text;
	}
}

// The desktop switches layout after the display step read the keyboard
// (its types, one of ours among them) and before it writes: the step
// writes nothing and says why, and the new keyboard stays exactly as
// setxkbmap loaded it (no type left unnamed, no key of the old layout),
// whether the change needs a key type of its own, only types the keyboard
// has, or the desktop's own keymap again.
TEST_F(DisplayKeymapTest, ASwitchDuringTheStepIsLeftAsItIs)
{
	const struct {
		const char* what;
		std::vector<std::pair<uint8, const char*>> cells;
	} cases[] = {
		{"a type of its own", {{kKeyY, "\u00e9"}, {kKeyS, "\u00a7"}}},
		{"types it has", {{kKeyY, "\u00e8"}}},
		{"the desktop's own keymap", {}},
	};
	for (const auto& test : cases) {
		SetDesktop(kDesktops[0]);
		ASSERT_EQ(Keymap({"--import"}).status, 0);
		std::string plain = Dump();
		Load(WithCell(plain, kKeyY, kNormalTable, "\u00e9"));
		std::string text = plain;
		for (const auto& [key, utf8] : test.cells)
			text = WithCell(
				text, key, key == kKeyS ? kShiftTable : kNormalTable, utf8);
		DisplayKeyboard keyboard(fServer.Name().c_str());
		DesktopLayout layout;
		BString error;
		ASSERT_EQ(keyboard.ReadLayout(&layout, nullptr, &error), B_OK)
			<< error.String();
		ASSERT_EQ(Setxkbmap(fServer.Name(), kDesktops[1].setxkbmap), 0);
		const std::vector<std::string> dump = {
			"xkbcomp", "-w", "0", "-xkb", fServer.Name(), "-"};
		KeymapRun switched = RunWithInput(dump);
		ASSERT_EQ(switched.status, 0) << switched.err;
		XkbKeysBefore before;
		EXPECT_EQ(
			keyboard.Apply(layout, layout.Base(), Parse(text), &before, &error),
			kKeyboardChanged)
			<< test.what;
		EXPECT_EQ(Text(error),
			"another program changed the keyboard of display " + fServer.Name()
				+ " meanwhile")
			<< test.what;
		KeymapRun after = RunWithInput(dump);
		EXPECT_EQ(after.status, 0) << test.what << after.err;
		// Whole keymaps: only whether they are alike.
		EXPECT_TRUE(after.out == switched.out) << test.what;
	}
}

// --import drops every change: the store holds the desktop's layout and
// the display is exactly the desktop's again.
TEST_F(DisplayKeymapTest, ImportDropsEveryChange)
{
	SetDesktop(kDesktops[2]);
	DisplaySnapshot desktop = Snapshot();
	std::string plain = Dump();
	Load(TestKeymapText());
	ASSERT_NE(Lines(Snapshot().DifferencesFrom(desktop)), "");
	KeymapRun run = Keymap({"--import"});
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(Lines(Snapshot().DifferencesFrom(desktop)), "");
	EXPECT_EQ(Dump(), plain);
}

struct TypedCase {
	const char* what;
	unsigned keycode;
	std::vector<unsigned> held;
	std::vector<unsigned> locks;
	const char* text;
};

// The built-in default on top of us: its option tables reach the display
// through its option keys (the Windows keys), its keypad through Num Lock.
TEST_F(DisplayKeymapTest, EveryTableReachesARunningClient)
{
	SetDesktop(kDesktops[0]);
	KeyClient client(fServer.Name());
	ASSERT_TRUE(client.IsOpen());
	ASSERT_EQ(client.Type(kXKeyS), "s");
	Load(TestKeymapText());
	const TypedCase cases[] = {
		{"normal", kXKeyA, {}, {}, "a"},
		{"shift", kXKeyA, {kXLeftShift}, {}, "A"},
		{"caps lock", kXKeyA, {}, {kXCapsLock}, "\u00e0"},
		{"caps lock + shift", kXKeyA, {kXLeftShift}, {kXCapsLock}, "\u00c0"},
		{"option (no named keysym)", kXKeyA, {kXLeftOption}, {}, "\u2603"},
		{"option + shift", kXKeyA, {kXLeftOption, kXLeftShift}, {}, "\u00e5"},
		{"a key with no character", kXKeyS, {}, {}, ""},
		{"enter", kXEnter, {}, {}, "\r"},
		{"keypad 7 is Home", kXPad7, {}, {}, ""},
		{"keypad 7 with num lock", kXPad7, {}, {kXNumLock}, "7"},
	};
	for (const TypedCase& test : cases) {
		EXPECT_EQ(client.Type(test.keycode, test.held, test.locks), test.text)
			<< test.what;
	}
}

// Two loads at once, in either order: the display ends with the keymap
// that the store ends with.
TEST_F(DisplayKeymapTest, LoadsAtOnceLeaveTheDisplayWithTheStoresKeymap)
{
	SetDesktop(kDesktops[0]);
	std::string text = WithCell(Dump(), kKeyA, kNormalTable, "\u00e9");
	std::string other = WithCell(Dump(), kKeyA, kNormalTable, "b");
	for (int round = 0; round < 6; round++) {
		KeymapRun otherRun;
		std::thread otherLoad([&] { otherRun = Keymap({"-l"}, other); });
		EXPECT_EQ(Keymap({"-l"}, text).status, 0);
		otherLoad.join();
		EXPECT_EQ(otherRun.status, 0) << otherRun.err;
		KeymapData onDisplay;
		BString error;
		ASSERT_EQ(
			DisplayKeyboard(fServer.Name().c_str()).Import(&onDisplay, &error),
			B_OK);
		ExpectSameOnDisplay(onDisplay, Parse(StoreText()));
	}
}

// Without a store the system keymap is the desktop's layout, for the
// command and for a program that installed the importer alike, also after
// the layout changes.
TEST_F(DisplayKeymapTest, WithoutAStoreTheDesktopLayoutIsTheSystemKeymap)
{
	setenv("DISPLAY", fServer.Name().c_str(), 1);
	DisplayKeyboard::InstallAsImporter();
	for (const DesktopCase& desktop : {kDesktops[0], kDesktops[1]}) {
		SetDesktop(desktop);
		SystemKeymap inProgram = CurrentSystemKeymap();
		EXPECT_EQ(
			Dump(), Text(WithBaseLine(inProgram.source, inProgram.baseName)))
			<< desktop.what;
	}
	EXPECT_EQ(Parse(Dump()).tables[kNormalTable - 1][kKeyY], Entry("z"));
	SetKeymapImporter(nullptr);
	unsetenv("DISPLAY");
}

TEST(DisplayKeymap, WithoutADisplayThereIsNothingToApply)
{
	std::string text = TestKeymapText();
	KeymapRun run = RunKeymap({"-l"}, text, {"DISPLAY="});
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, "");
	EXPECT_EQ(StoreText(), text);
	EXPECT_EQ(RunKeymap({"--apply"}, "", {"DISPLAY="}).status, 0);
}

// The display cannot take the keymap: it is not there, or setxkbmap, which
// loads the desktop's own keymap once no change is left, is not on PATH.
// Nothing changes: the command says in one line that the display kept its
// old keyboard and exits 2, the store is as it was, and a running client
// types as before.
TEST_F(DisplayKeymapTest, ARefusedLoadChangesNothing)
{
	struct RefusalCase {
		std::vector<std::string> environment;
		std::string reason;
	};
	const RefusalCase cases[] = {
		{{"DISPLAY=:4711"},
			"keymap: nothing changed: display :4711 kept its"
			" old keyboard: "
			"cannot open display :4711\n"},
		{{fDisplay, "PATH=/nonexistent"},
			"keymap: nothing changed: display " + fServer.Name()
				+ " kept its old keyboard: cannot run setxkbmap: not found in "
				  "the"
				  " absolute folders of PATH\n"},
	};
	SetDesktop(kDesktops[0]);
	KeyClient client(fServer.Name());
	std::string plain = Dump();
	Load(TestKeymapText());
	std::string store = ReadFile(
		std::string(getenv("XDG_CONFIG_HOME")) + "/zorvel/system.keymap");
	DisplaySnapshot before = Snapshot();
	for (const RefusalCase& test : cases) {
		KeymapRun run = RunKeymap({"-l"}, plain, test.environment);
		EXPECT_EQ(run.status, 2);
		EXPECT_EQ(run.err, test.reason);
		EXPECT_EQ(ReadFile(std::string(getenv("XDG_CONFIG_HOME"))
					  + "/zorvel/system.keymap"),
			store);
	}
	EXPECT_EQ(Lines(Snapshot().DifferencesFrom(before)), "");
	EXPECT_EQ(client.Type(kXKeyS), "");
}

// A frozen server (stopped): the load gives up within the display step's
// bound, says so, and the store is as it was; a dump prints it as it is.
TEST_F(DisplayKeymapTest, AFrozenServerEndsTheLoadWithNothingChanged)
{
	SetDesktop(kDesktops[0]);
	std::string plain = Dump();
	Load(plain);
	std::string store = ReadFile(
		std::string(getenv("XDG_CONFIG_HOME")) + "/zorvel/system.keymap");
	kill(fServer.Pid(), SIGSTOP);
	KeymapRun dumped = Keymap({"-d"});
	KeymapRun run =
		Keymap({"-l"}, WithCell(plain, kKeyA, kNormalTable, "\u00e9"));
	kill(fServer.Pid(), SIGCONT);
	// -d waits for the display's rules names within its own bound.
	EXPECT_EQ(dumped.status, 0);
	EXPECT_EQ(dumped.out, plain);
	EXPECT_EQ(dumped.err,
		"keymap: warning: display " + fServer.Name()
			+ " gave no answer within 2 s; the keymap is printed as it was"
			  " recorded\n");
	EXPECT_EQ(run.status, 2);
	EXPECT_EQ(run.err,
		"keymap: nothing changed: display " + fServer.Name()
			+ " gave no answer within 8 s (it may be out of step until the"
			  " next load)\n");
	EXPECT_EQ(ReadFile(std::string(getenv("XDG_CONFIG_HOME"))
				  + "/zorvel/system.keymap"),
		store);
}

// The last step, the files of the XKB option, fails (one of them cannot be
// replaced): the display and the store are put back, the option's other
// files are as they were, and the line names the step.
TEST_F(DisplayKeymapTest, AFailedOptionStepPutsTheDisplayAndTheStoreBack)
{
	SetDesktop(kDesktops[0]);
	std::string plain = Dump();
	Load(plain);
	const std::string config = getenv("XDG_CONFIG_HOME");
	const std::string store = ReadFile(config + "/zorvel/system.keymap");
	const std::string rules = ReadFile(config + "/xkb/rules/zorvel");
	std::filesystem::remove_all(config + "/xkb/types");
	std::ofstream(config + "/xkb/types") << "";
	DisplaySnapshot before = Snapshot();
	KeymapRun run =
		Keymap({"-l"}, WithCell(plain, kKeyA, kNormalTable, "\u00e9"));
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.err,
		"keymap: nothing changed: the XKB option zorvel:changes cannot be"
		" written: cannot write "
			+ config + "/xkb: Not a directory\n");
	EXPECT_EQ(ReadFile(config + "/zorvel/system.keymap"), store);
	EXPECT_EQ(ReadFile(config + "/xkb/rules/zorvel"), rules);
	EXPECT_EQ(std::distance(
				  std::filesystem::directory_iterator(config + "/xkb/symbols"),
				  std::filesystem::directory_iterator()),
		1);
	EXPECT_EQ(Lines(Snapshot().DifferencesFrom(before)), "");
}

// The store, the step after the display, cannot be written (its folder is
// full): the display is put back, the store is as it was, and the line
// names the step.
TEST_F(DisplayKeymapTest, AFailedStoreStepPutsTheDisplayBack)
{
	SetDesktop(kDesktops[0]);
	std::string plain = Dump();
	Load(plain);
	const std::string folder =
		std::string(getenv("XDG_CONFIG_HOME")) + "/zorvel";
	const std::string path = folder + "/system.keymap";
	const std::string store = ReadFile(path);
	// A folder with room for the store and a little more, not for a second
	// store beside it (a case has a mount namespace of its own).
	const std::string size = "size=" + std::to_string(store.size() + 8192);
	if (mount("zorvel-full", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
		GTEST_SKIP() << "cannot mount a small folder here: " << strerror(errno);
	std::ofstream(path, std::ios::binary) << store;
	DisplaySnapshot before = Snapshot();
	KeymapRun run =
		Keymap({"-l"}, WithCell(plain, kKeyA, kNormalTable, "\u00e9"));
	EXPECT_EQ(run.status, 1);
	EXPECT_EQ(run.err,
		"keymap: nothing changed: cannot write " + path
			+ ": No space left on device\n");
	EXPECT_EQ(ReadFile(path), store);
	EXPECT_EQ(Lines(Snapshot().DifferencesFrom(before)), "");
	umount(folder.c_str());
}

// Programs planted in the caller's folder, which PATH names through an
// empty, a "." and a relative entry, are never run, and a planted ./rules
// there changes nothing: the load makes exactly its one change.
TEST_F(DisplayKeymapTest, NothingPlantedInTheCallersFolderIsUsed)
{
	SetDesktop(kDesktops[0]);
	std::string plain = Dump();
	Load(plain);
	DisplaySnapshot before = Snapshot();
	const std::string folder =
		std::string(getenv("XDG_CONFIG_HOME")) + "/planted";
	const std::string ran = folder + "/ran";
	for (const char* sub : {"", "/bin", "/rules"})
		ASSERT_EQ(mkdir((folder + sub).c_str(), 0700), 0);
	for (const char* sub : {"/", "/bin/"}) {
		for (const char* name : {"xkbcomp", "setxkbmap"}) {
			const std::string path = folder + sub + name;
			std::ofstream(path) << "#!/bin/sh\ntouch '" << ran << "'\n";
			ASSERT_EQ(chmod(path.c_str(), 0755), 0);
		}
	}
	for (const char* rules : {"/rules/evdev", "/rules/evdev.lst"})
		std::ofstream(folder + rules) << "";
	const std::string callers = std::filesystem::current_path().string();
	std::filesystem::current_path(folder);
	KeymapRun run =
		RunKeymap({"-l"}, WithCell(plain, kKeyA, kNormalTable, "\u00e9"),
			{fDisplay, std::string("PATH=:.:bin:") + getenv("PATH")});
	std::filesystem::current_path(callers);
	EXPECT_EQ(run.status, 0) << run.err;
	EXPECT_FALSE(std::filesystem::exists(ran));
	std::vector<Difference> differences = Snapshot().DifferencesFrom(before);
	EXPECT_EQ(differences.size(), 2u) << Lines(differences);
	for (const Difference& difference : differences)
		EXPECT_TRUE(IsNormalStateOfKeyA(difference)) << difference.text;
}

namespace {

// The keys of the Japanese and Brazilian keyboards have Be codes of their
// own: the base names what they type, a change of one reaches a running
// client and the keys beside it stay as they were.
TEST_F(DisplayKeymapTest, JisAndAbnt2KeysCanBeChanged)
{
	const struct {
		DesktopCase desktop;
		uint8 key;
		unsigned keycode;
		const char* before;
	} cases[] = {
		{{"jp106 jp",
			 {"-model", "jp106", "-layout", "jp", "-variant", "", "-option",
				 ""}},
			0x6b, 132, "\\"}, // Yen
		{{"jp106 jp",
			 {"-model", "jp106", "-layout", "jp", "-variant", "", "-option",
				 ""}},
			0x6a, 97, "\\"}, // Ro
		{{"abnt2 br",
			 {"-model", "abnt2", "-layout", "br", "-variant", "", "-option",
				 ""}},
			0x6a, 97, "/"},
	};
	for (const auto& c : cases) {
		SetDesktop(c.desktop);
		KeyClient client(fServer.Name());
		ASSERT_TRUE(client.IsOpen());
		EXPECT_EQ(client.Type(c.keycode), c.before) << c.desktop.what;
		EXPECT_EQ(
			Parse(Dump()).tables[kNormalTable - 1][c.key], Entry(c.before))
			<< c.desktop.what;
		Load(WithCell(Dump(), c.key, kNormalTable, "\u00e9"));
		EXPECT_EQ(client.Type(c.keycode), "\u00e9") << c.desktop.what;
		EXPECT_EQ(client.Type(kXKeyA), "a") << c.desktop.what;
		Load(WithCell(Dump(), c.key, kNormalTable, c.before));
	}
}

} // namespace
