// The changes as the XKB option zorvel:changes in the user's XKB folder,
// compiled the way a Wayland compositor compiles its keyboard (xkbcli, which
// reads $XDG_CONFIG_HOME/xkb like every libxkbcommon program): on de, the
// option types the change and leaves every other key and option as the
// layout's own; with no change it compiles and changes nothing; a
// rules/evdev of the user's own is left alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <DesktopLayout.h>
#include <KeyCodes.h>
#include <KeymapStore.h>
#include <KeymapWriter.h>

#include "DeLayoutStore.h"
#include "DisplaySnapshot.h"
#include "KeymapFixtures.h"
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
	EXPECT_NE(ReadFile(XkbFolder() + "/symbols/zorvel").find("xkb_symbols"),
		std::string::npos);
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

TEST_F(WaylandOption, ARulesFileOfTheUsersOwnIsLeftAlone)
{
	const std::string rules = XkbFolder() + "/rules/evdev";
	ASSERT_EQ(system(("mkdir -p " + XkbFolder() + "/rules").c_str()), 0);
	const std::string own = "// mine\n! include %S/evdev\n";
	std::ofstream(rules) << own;
	KeymapRun run = LoadWithKeyA("\u00e9");
	ASSERT_EQ(run.status, 0) << run.err;
	EXPECT_EQ(ReadFile(rules), own);
	EXPECT_EQ(run.err,
		"keymap: " + rules
			+ " is not ours; for the XKB option"
			  " zorvel:changes add this line to it: ! include "
			+ XkbFolder() + "/rules/zorvel\n");
	// With that line added, the option works.
	std::ofstream(rules, std::ios::app)
		<< "! include " << XkbFolder() << "/rules/zorvel\n";
	EXPECT_EQ(OptionDifferences().size(), 2u);
}
