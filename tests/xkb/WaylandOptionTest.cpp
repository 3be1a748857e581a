// The changes as the XKB option zorvel:changes in the user's XKB folder,
// compiled the way a Wayland compositor compiles its keyboard (xkbcli, which
// reads $XDG_CONFIG_HOME/xkb like every libxkbcommon program): on de, the
// option types the change and leaves every other key and option as the
// layout's own; with no change it compiles and changes nothing; a
// rules/evdev of the user's own is left alone; killed at any step, the
// folder compiles to the old option or the new one.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>

#include <DesktopLayout.h>
#include <XkbOptionFiles.h>
#include <KeyCodes.h>
#include <KeymapStore.h>
#include <KeyboardBase.h>
#include <KeymapWriter.h>

#include "DeLayoutStore.h"
#include "DisplaySnapshot.h"
#include "KeymapFixtures.h"
#include "common/StraceKill.h"
#include "keymap/RunKeymap.h"

using namespace BPrivate;

namespace {

const unsigned kXKeyA = 38;
const char kOtherOptions[] = "ctrl:nocaps,compose:ralt";

std::string
XkbFolder()
{
	return std::string(getenv("XDG_CONFIG_HOME")) + "/xkb";
}

std::string
Text(const BString& text)
{
	return std::string(text.String(), text.Length());
}

// The keymap xkbcli compiles for de with these options, as a compositor
// would; null (and a failure) when it does not compile.
xkb_keymap*
CompileDe(const std::string& options)
{
	KeymapRun run = RunWithInput(
		{"xkbcli", "compile-keymap", "--layout", "de", "--options", options});
	EXPECT_EQ(run.status, 0) << run.err;
	xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
	xkb_keymap* keymap = xkb_keymap_new_from_string(context, run.out.c_str(),
		XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
	xkb_context_unref(context);
	EXPECT_NE(keymap, nullptr) << run.out.substr(0, 200);
	return keymap;
}

std::vector<Difference>
OptionDifferences()
{
	xkb_keymap* with =
		CompileDe(std::string(kOtherOptions) + ",zorvel:changes");
	xkb_keymap* without = CompileDe(kOtherOptions);
	std::vector<Difference> differences;
	if (with != nullptr && without != nullptr)
		differences =
			DisplaySnapshot(with).DifferencesFrom(DisplaySnapshot(without));
	xkb_keymap_unref(with);
	xkb_keymap_unref(without);
	return differences;
}

// The snapshot of de with the option as a compositor compiles it.
std::optional<DisplaySnapshot>
OptionSnapshot()
{
	xkb_keymap* keymap =
		CompileDe(std::string(kOtherOptions) + ",zorvel:changes");
	if (keymap == nullptr)
		return std::nullopt;
	DisplaySnapshot snapshot(keymap);
	xkb_keymap_unref(keymap);
	return snapshot;
}

// de with key A typing a different character in each of its eight tables,
// which takes a key type of ours that key A on de does not have.
std::string
EveryTableOfKeyA(const KeymapData& de)
{
	KeymapData data = de;
	const char* aKey[] = {
		"q", "Q", "\u00e0", "\u00c0", "\u2603", "\u00e5", "\u00c5", "\u20ac"};
	for (int32 table = kNormalTable; table <= kOptionCapsShiftTable; table++)
		data.tables[table - 1][kKeyA] = Entry(aKey[table - 1]);
	return Text(WriteKeymapSource(data));
}

// The path of the option's symbols file (the one file in symbols/ once a
// load is through).
std::string
OptionSymbols()
{
	std::string path;
	for (const auto& entry :
		std::filesystem::directory_iterator(XkbFolder() + "/symbols"))
		path = entry.path().string();
	return path;
}

void
SetOld(const std::string& path, int seconds)
{
	const timespec times[2] = {
		{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
	ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0)
		<< path;
}

class WaylandOption : public DeLayoutStore {};

} // namespace

TEST_F(WaylandOption, TypesTheChangeAndLeavesTheRestAsTheLayoutsOwn)
{
	KeymapRun run = LoadWithKeyA("\u00e9");
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(run.err, "");
	std::vector<Difference> differences = OptionDifferences();
	EXPECT_EQ(differences.size(), 2u) << Lines(differences);
	for (const Difference& difference : differences) {
		EXPECT_TRUE(difference.keycode == kXKeyA && difference.group == 0
			&& (difference.combination & ~DisplaySnapshot::kNumLock) == 0)
			<< difference.text;
	}
	xkb_keymap* with =
		CompileDe(std::string(kOtherOptions) + ",zorvel:changes");
	ASSERT_NE(with, nullptr);
	EXPECT_EQ(DisplaySnapshot(with).Syms(kXKeyA, 0, 0),
		std::vector<xkb_keysym_t>{XKB_KEY_eacute});
	xkb_keymap_unref(with);
}

// With no change left the option's sections are empty: it compiles and
// changes nothing.
TEST_F(WaylandOption, WithNoChangeTheOptionChangesNothing)
{
	ASSERT_EQ(LoadWithKeyA("\u00e9").status, 0);
	KeymapRun run = LoadWithKeyA(nullptr);
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(Lines(OptionDifferences()), "");
	EXPECT_NE(ReadFile(OptionSymbols()).find("xkb_symbols"), std::string::npos);
}

// A Wayland session has no X display to import from: --import drops every
// change against the base the store recorded, and the option changes
// nothing any more.
TEST_F(WaylandOption, WithoutADisplayImportDropsEveryChange)
{
	ASSERT_EQ(LoadWithKeyA("\u00e9").status, 0);
	ASSERT_NE(Lines(OptionDifferences()), "");
	KeymapRun run = RunKeymap({"--import"}, "", {"DISPLAY="});
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(Lines(OptionDifferences()), "");
	KeymapRun dump = RunKeymap({"-d"}, "", {"DISPLAY="});
	EXPECT_EQ(dump.out,
		Text(
			WithBaseLine(WriteKeymapSource(fDe.Base().data), fDe.Base().name)));
}

// Under Wayland the first load says once that the option must be enabled.
TEST_F(WaylandOption, UnderWaylandTheFirstLoadSaysTheOptionIsNeeded)
{
	const char kNotice[] =
		"keymap: programs of the Wayland session follow the"
		" changes once the XKB option zorvel:changes is enabled (see"
		" keymap(1))\n";
	KeymapData data = fDe.Base().data;
	for (const char* character : {"\u00e9", "\u00e8"}) {
		data.tables[kNormalTable - 1][kKeyA] = Entry(character);
		KeymapRun run = RunKeymap({"-l"}, Text(WriteKeymapSource(data)),
			{"DISPLAY=", "WAYLAND_DISPLAY=wayland-0"});
		ASSERT_EQ(run.status, 0) << run.err;
		EXPECT_EQ(run.err, character[1] == '\xa9' ? kNotice : "");
	}
}

// A rules/evdev or evdev.xml is ours only when it holds exactly what we
// write: one of the user's own, ours with lines added, or one that quotes
// our marker is left alone, and the include line to add is printed where
// the file does not have it.
TEST_F(WaylandOption, FilesOfTheUsersOwnAreLeftAloneEvenWithOurMarker)
{
	const std::string rules = XkbFolder() + "/rules/evdev";
	const std::string registry = rules + ".xml";
	ASSERT_EQ(LoadWithKeyA("\u00e0").status, 0);
	const std::string ourRules = ReadFile(rules);
	const std::string ourRegistry = ReadFile(registry);
	const std::string marker = ourRules.substr(0, ourRules.find('\n'));
	struct Own {
		const char* what;
		std::string rules, registry;
		const char* character;
	};
	const Own owns[] = {
		{"files of the user's own", "// mine\n! include %S/evdev\n",
			"<xkbConfigRegistry version=\"1.1\"/>\n", "\u00e9"},
		{"our marker quoted", "// not " + marker + "\n! include %S/evdev\n",
			"<!-- " + marker + " -->\n<xkbConfigRegistry/>\n", "\u00e8"},
		{"lines added to ours", ourRules + "! include %S/extra\n",
			ourRegistry + "<!-- mine -->\n", "\u00ea"},
	};
	const std::string include = "! include " + XkbFolder() + "/rules/zorvel";
	for (const Own& own : owns) {
		std::ofstream(rules) << own.rules;
		std::ofstream(registry) << own.registry;
		KeymapRun run = LoadWithKeyA(own.character);
		ASSERT_EQ(run.status, 0) << own.what << ": " << run.err;
		EXPECT_EQ(ReadFile(rules), own.rules) << own.what;
		EXPECT_EQ(ReadFile(registry), own.registry) << own.what;
		const bool included = own.rules.find(include) != std::string::npos;
		EXPECT_EQ(run.err,
			included ? std::string()
					 : "keymap: " + rules
					+ " is not ours; for the XKB option"
					  " zorvel:changes add this line to it: "
					+ include + "\n")
			<< own.what;
	}
	// With that line, the option works.
	EXPECT_EQ(OptionDifferences().size(), 2u);
}

// What killed loads left in the XKB folder goes with the next load once it
// is over a minute old: temporaries, and symbols and types of ours that the
// option no longer names. A writer's fresh temporary and the user's own
// files stay.
TEST_F(WaylandOption, ALoadSweepsWhatKilledLoadsLeft)
{
	ASSERT_EQ(LoadWithKeyA("\u00e0").status, 0);
	const std::string xkb = XkbFolder();
	const std::string symbols = OptionSymbols();
	const std::vector<std::string> stale = {xkb + "/..zorvel-unsynced.Xy12Zw",
		xkb + "/symbols/.zorvel-0123456789abcdef.Xy12Zw",
		xkb + "/types/.zorvel-0123456789abcdef.Xy12Zw",
		xkb + "/rules/.zorvel.Xy12Zw", xkb + "/rules/.evdev.xml.Xy12Zw",
		xkb + "/symbols/zorvel-0123456789abcdef"};
	const std::vector<std::string> kept = {
		xkb + "/types/.zorvel-fedcba9876543210.Fresh1",
		xkb + "/symbols/zorvel-mine"};
	for (const std::string& path : stale)
		std::ofstream(path) << ReadFile(symbols);
	for (const std::string& path : kept)
		std::ofstream(path) << "// mine\n";
	for (const std::string& path : stale)
		SetOld(path, 120);
	SetOld(kept.back(), 120);

	ASSERT_EQ(LoadWithKeyA("\u00e9").status, 0);
	for (const std::string& path : stale)
		EXPECT_FALSE(std::filesystem::exists(path)) << path;
	for (const std::string& path : kept)
		EXPECT_EQ(ReadFile(path), "// mine\n") << path;
	EXPECT_EQ(Lines(OptionDifferences()).empty(), false);
}

// The option's files are not synced one by one; after a crash (a boot
// other than the one their mark names) the next run makes them again from
// the store, also one with nothing else to do (--apply with no display),
// where one was lost, and takes the mark away where they all came back
// whole.
TEST_F(WaylandOption, AfterACrashTheNextRunMakesTheFilesAgain)
{
	const std::string mark = XkbFolder() + "/.zorvel-unsynced";
	const std::string thisBoot =
		"boot " + ReadFile("/proc/sys/kernel/random/boot_id");
	const char kEarlierBoot[] = "boot 00000000-0000-0000-0000-000000000000\n";
	ASSERT_EQ(LoadWithKeyA("\u00e9").status, 0);
	EXPECT_EQ(ReadFile(mark), thisBoot);
	for (bool lost : {true, false}) {
		if (lost)
			std::ofstream(OptionSymbols(), std::ios::trunc).flush();
		std::ofstream(mark) << kEarlierBoot;
		KeymapRun run = RunKeymap({"--apply"}, "", {"DISPLAY="});
		EXPECT_EQ(run.status, 0) << run.err;
		EXPECT_EQ(OptionDifferences().size(), 2u) << lost;
		EXPECT_EQ(std::filesystem::exists(mark) ? ReadFile(mark) : "",
			lost ? thisBoot : "")
			<< lost;
	}
}

// Killed as it enters each rename, and each unlink, of a load (from no
// option and from an earlier one), the folder compiles as a compositor
// compiles it to the old keyboard or the new one, never to a mix; the new
// change needs a key type the old one did not have.
TEST_F(WaylandOption, KilledAtEveryStepTheOptionIsTheOldOrTheNew)
{
	if (FindStrace().empty())
		GTEST_SKIP() << "strace is not installed";
	const std::string keymap =
		std::string(getenv("ZORVEL_BUILD_DIR")) + "/bin/keymap";
	const std::string next = EveryTableOfKeyA(fDe.Base().data);
	const StoredKeymap store{.text = WriteKeymapSource(fDe.Base().data),
		.hasBase = true,
		.base = fDe.Base()};
	for (bool fromEarlier : {false, true}) {
		for (const char* steps :
			{"rename,renameat,renameat2", "unlink,unlinkat"}) {
			std::vector<DisplaySnapshot> prefixes;
			for (int when = 1;; when++) {
				std::filesystem::remove_all(XkbFolder());
				BString error;
				ASSERT_EQ(KeymapStore().Replace(store, &error), B_OK);
				if (fromEarlier) {
					ASSERT_EQ(LoadWithKeyA("\u00e9").status, 0);
				}
				std::optional<DisplaySnapshot> old = OptionSnapshot();
				ASSERT_TRUE(old.has_value());
				if (when == 1)
					prefixes.push_back(*old);
				std::vector<std::string> argv = StraceKilling(steps, when);
				argv.insert(argv.end(), {keymap, "-l"});
				KeymapRun run = RunWithInput(argv, next, {"DISPLAY="});
				std::optional<DisplaySnapshot> now = OptionSnapshot();
				ASSERT_TRUE(now.has_value()) << steps << " " << when;
				if (run.status != 0) {
					ASSERT_EQ(run.status, -SIGKILL) << run.err;
					prefixes.push_back(*now);
					continue;
				}
				for (size_t step = 1; step < prefixes.size(); step++) {
					EXPECT_TRUE(
						prefixes[step].DifferencesFrom(prefixes[0]).empty()
						|| prefixes[step].DifferencesFrom(*now).empty())
						<< "from an earlier option: " << fromEarlier
						<< ", killed at " << steps << " " << step << ":\n"
						<< Lines(prefixes[step].DifferencesFrom(*now));
				}
				EXPECT_FALSE(now->DifferencesFrom(prefixes[0]).empty());
				break;
			}
		}
	}
}

namespace {

// X keycodes (evdev + 8), and real modifier masks.
const unsigned kXCapsLock = 66, kXKeyPad4 = 83, kXKeyPad7 = 79,
			   kXKeyPadMultiply = 63;
const unsigned kRealShift = 0x01, kRealControl = 0x04, kRealMod1 = 0x08,
			   kRealMod2 = 0x10, kRealMod5 = 0x80;

// A state of the eight real modifiers.
struct RealState {
	unsigned keycode, group, mask;
};

// One change on a layout whose desktop keys the option is merged onto (by
// libxkbcommon, level by level): a state it changes, to what, and a state
// it must leave as the desktop has it (its level too, on a key it does not
// change).
struct MergeCase {
	XkbRuleNames names;
	void (*change)(KeymapData* data);
	RealState changed;
	xkb_keysym_t changedSym;
	RealState kept;
	bool keptLevel;
	const char* why;
};

void
ShiftCellOfA(KeymapData* data)
{
	data->tables[kShiftTable - 1][kKeyA] = Entry("\u2603");
}

void
ShiftCellOfPad4(KeymapData* data)
{
	data->tables[kShiftTable - 1][kKeyPad4] = Entry("\u2604");
}

// Caps Lock takes the left control role from whatever role it had.
void
ControlOnCapsLock(KeymapData* data)
{
	for (uint32& key : data->modifierKeys) {
		if (key == kKeyCapsLock)
			key = 0;
	}
	data->modifierKeys[kLeftControlRole - 1] = kKeyCapsLock;
}

// What a compiled keymap types in a state of the eight real modifiers, and
// the level it takes there.
std::pair<std::vector<xkb_keysym_t>, int>
StateOf(xkb_keymap* keymap, const RealState& real)
{
	xkb_state* state = xkb_state_new(keymap);
	xkb_state_update_mask(state, real.mask, 0, 0, 0, 0, real.group);
	const xkb_keysym_t* syms;
	int count = xkb_state_key_get_syms(state, real.keycode, &syms);
	std::pair<std::vector<xkb_keysym_t>, int> result = {
		std::vector<xkb_keysym_t>(syms, syms + count),
		int(xkb_state_key_get_level(state, real.keycode, real.group))};
	xkb_state_unref(state);
	return result;
}

xkb_keymap*
CompileNames(const XkbRuleNames& names, const char* folder)
{
	xkb_context* context = NewSystemXkbContext(folder);
	xkb_rule_names ruleNames = names.ForXkbcommon();
	xkb_keymap* keymap = xkb_keymap_new_from_names(
		context, &ruleNames, XKB_KEYMAP_COMPILE_NO_FLAGS);
	xkb_context_unref(context);
	return keymap;
}

} // namespace

// The option is merged onto the desktop's keys level by level, and an empty
// level or group of its own would take the desktop key's: a changed key's
// empty levels stay empty beside the desktop's symbols (ca(multix): AltGr
// on A types nothing, level five gives æ), an empty group between two
// others stays the desktop's (the second layout's keypad), a keypad type
// that Control and Alt widen (legacy_wang with shift3) stays whole, and no
// virtual modifier moves when a key takes a role or loses one (level three
// on Control and Mod5 through Caps Lock on la, Num Lock on Lock and Mod2
// through Caps Lock with caps:numlock and grp:caps_switch).
TEST(WaylandOptionMerge, AChangeLeavesTheDesktopKeysOwnLevelsAndGroups)
{
	const MergeCase cases[] = {
		{{"evdev", "pc105", "ca", "multix", ""}, ShiftCellOfA,
			{kXKeyA, 0, kRealShift}, 0x1002603, {kXKeyA, 0, kRealMod5}, false,
			"an empty level beside level five"},
		{{"evdev", "pc105", "by,ca,de", ",,neo", ""}, ShiftCellOfPad4,
			{kXKeyPad4, 0, kRealShift}, 0x1002604, {kXKeyPad4, 1, kRealShift},
			false, "an empty middle group"},
		{{"evdev", "pc105", "us", "",
			 "keypad:legacy_wang,numpad:shift3,nbsp:level3"},
			ShiftCellOfPad4, {kXKeyPad4, 0, kRealShift}, 0x1002604,
			{kXKeyPad4, 0, kRealControl | kRealMod1}, false,
			"a keypad type of Control and Alt"},
		{{"evdev", "pc105", "la", "", "lv3:caps_switch,ctrl:swapcaps"},
			ControlOnCapsLock, {kXCapsLock, 0, 0}, XKB_KEY_Control_L,
			{kXKeyPadMultiply, 0, kRealMod5}, true,
			"level three on two real modifiers"},
		{{"evdev", "pc105", "us", "", "caps:numlock,grp:caps_switch"},
			ControlOnCapsLock, {kXCapsLock, 0, 0}, XKB_KEY_Control_L,
			{kXKeyPad7, 0, kRealMod2}, true,
			"Num Lock on Lock and Mod2 through Caps Lock"},
	};
	std::string folder = XkbFolder() + "-merge";
	XkbOptionFiles files(folder.c_str());
	for (const MergeCase& test : cases) {
		DesktopLayout layout;
		BString error;
		ASSERT_EQ(layout.Compile(test.names, &error), B_OK) << error.String();
		KeymapData result = layout.Base().data;
		test.change(&result);
		XkbOptionChange change;
		ASSERT_EQ(files.Prepare(layout.Base(), result, &change, &error), B_OK)
			<< test.why << ": " << error.String();
		BString notice;
		ASSERT_EQ(files.Install(change, &notice, &error), B_OK)
			<< error.String();
		XkbRuleNames withOption = test.names;
		withOption.options << (withOption.options.Length() > 0 ? "," : "")
						   << "zorvel:changes";
		xkb_keymap* option = CompileNames(withOption, folder.c_str());
		ASSERT_NE(option, nullptr) << test.why;
		EXPECT_EQ(StateOf(option, test.changed).first,
			std::vector<xkb_keysym_t>{test.changedSym})
			<< test.why;
		auto before = StateOf(layout.Keymap(), test.kept),
			 after = StateOf(option, test.kept);
		EXPECT_EQ(after.first, before.first) << test.why;
		if (test.keptLevel) {
			EXPECT_EQ(after.second, before.second) << test.why;
		}
		xkb_keymap_unref(option);
	}
}
