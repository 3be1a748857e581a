// The settings of the system's XKB data that broke the system keymap on the
// X display once, through the sweep's own checks (CorpusCheck), and typed
// into a running client through XTest (groups locked through XKB itself:
// xdotool locks group 1 again before each key).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <KeyCodes.h>
#include <KeymapWriter.h>

#include "CorpusCheck.h"
#include "DisplaySnapshot.h"
#include "KeyClient.h"
#include "KeymapFixtures.h"
#include "common/XvfbServer.h"
#include "keymap/RunKeymap.h"

using namespace BPrivate;

namespace {

// X keycodes (evdev + 8).
const unsigned kXKey1 = 10, kXKeyA = 38, kXLeftShift = 50, kXLeftAlt = 64,
			   kXNumLock = 77, kXPad4 = 83, kXRightAlt = 108;

struct HardSetting {
	const char* name;
};

const HardSetting kHardSettings[] = {
	// The server refuses a whole upload of these (BadValue on <KPMU>).
	{"be(oss_latin9)"},
	{"us [keypad:future]"},
	// The keypad's one group for every layout.
	{"us,ru"},
	{"jp,us"},
	{"it,mao [grp:alt_shift_toggle]"},
	// Under Caps Lock the Turkish i key.
	{"az"},
	// Levels five, levels that Num Lock selects off the keypad, and empty
	// levels the desktop's key has symbols beside.
	{"de(neo)"},
	{"de(T3)"},
	{"ca(multix)"},
	// libxkbcommon and xkbcomp read trailing NoSymbol levels apart.
	{"tr(otk)"},
	// Level three on two real modifiers, one of them the Caps Lock key's.
	{"la [lv3:caps_switch,ctrl:swapcaps]"},
};

class HardSettingTest : public ::testing::TestWithParam<HardSetting> {
protected:
	// Every invariant's outcomes on the setting, after a change made on us
	// (carried over by the layout switch).
	std::vector<Outcome> Outcomes()
	{
		EXPECT_FALSE(fServer.Name().empty()) << "cannot start Xvfb";
		CorpusCheck check(fServer.Name(), getenv("XDG_CONFIG_HOME"));
		CorpusSetting us = {"us", "", ""}, setting;
		EXPECT_TRUE(ParseSetting(GetParam().name, &setting));
		std::vector<Outcome> outcomes;
		EXPECT_TRUE(check.Run(us, &outcomes));
		outcomes.clear();
		EXPECT_TRUE(check.Run(setting, &outcomes)) << "setxkbmap refuses it";
		return outcomes;
	}

	void ExpectHeld(const std::vector<Outcome>& outcomes, char invariant)
	{
		bool tried = false;
		for (const Outcome& outcome : outcomes) {
			if (outcome.invariant != invariant)
				continue;
			tried = true;
			std::string lines;
			for (size_t i = 0; i < outcome.lines.size() && i < 6; i++)
				lines += "\n  " + outcome.lines[i];
			EXPECT_TRUE(outcome.lines.empty())
				<< invariant << " (" << InvariantText(invariant)
				<< "): " << outcome.what << ": " << outcome.lines.size()
				<< " states" << lines;
		}
		EXPECT_TRUE(tried || invariant == 'e') << invariant << " not tried";
	}

	XvfbServer fServer;
};

void
PrintTo(const HardSetting& setting, std::ostream* out)
{
	*out << setting.name;
}

std::string
NameOf(const ::testing::TestParamInfo<HardSetting>& info)
{
	std::string name;
	for (const char* c = info.param.name; *c != '\0'; c++)
		name += isalnum((unsigned char)*c) ? *c : '_';
	return name;
}

} // namespace

TEST_P(HardSettingTest, HoldsEveryInvariant)
{
	std::vector<Outcome> outcomes = Outcomes();
	for (const char* invariant = kInvariants; *invariant != '\0'; invariant++)
		ExpectHeld(outcomes, *invariant);
}

INSTANTIATE_TEST_SUITE_P(
	Corpus, HardSettingTest, ::testing::ValuesIn(kHardSettings), NameOf);

namespace {

struct TypedCase {
	const char* setting;
	uint8 key;
	int32 table;
	const char* character;
	unsigned keycode;
	std::vector<unsigned> held;
	std::vector<unsigned> locks;
	unsigned group;
	const char* text;
};

class TypedSettingTest : public ::testing::Test {
protected:
	// The setting on the display, with one cell of the dump changed and
	// loaded (whatever the load says: a refusal must change nothing).
	void SetUpSetting(const TypedCase& test)
	{
		ASSERT_FALSE(fServer.Name().empty()) << "cannot start Xvfb";
		CorpusSetting setting;
		ASSERT_TRUE(ParseSetting(test.setting, &setting));
		ASSERT_EQ(Setxkbmap(fServer.Name(), setting.SetxkbmapArguments()), 0);
		KeymapRun dumped = RunKeymap({"-d"}, "", {fDisplay});
		ASSERT_EQ(dumped.status, 0) << dumped.err;
		KeymapData data = Parse(dumped.out);
		data.tables[test.table - 1][test.key] = Entry(test.character);
		BString text = WriteKeymapSource(data);
		RunKeymap(
			{"-l"}, std::string(text.String(), text.Length()), {fDisplay});
	}

	void ExpectTyped(const TypedCase& test)
	{
		SetUpSetting(test);
		KeyClient client(fServer.Name());
		ASSERT_TRUE(client.IsOpen());
		client.LockGroup(test.group);
		EXPECT_EQ(client.Type(test.keycode, test.held, test.locks), test.text)
			<< test.setting << " group " << test.group + 1;
		client.LockGroup(0);
	}

	XvfbServer fServer;
	std::string fDisplay = "DISPLAY=" + fServer.Name();
};

} // namespace

// A change types in its own layout's state and nowhere else.
TEST_F(TypedSettingTest, AChangeTypesWhereItWasMade)
{
	const TypedCase cases[] = {
		{"de", kKeyA, kShiftTable, "\u2603", kXKeyA, {kXLeftShift}, {}, 0,
			"\u2603"},
		{"us,ru", kKeyPad4, kShiftTable, "\u2604", kXPad4, {}, {kXNumLock}, 0,
			"\u2604"},
		{"de", kKeyA, kShiftTable, "\u2603", kXKeyA, {}, {}, 0, "a"},
	};
	for (const TypedCase& test : cases)
		ExpectTyped(test);
}

// A key the server shares between layouts (the keypad) changes in the
// first only, and on be(oss_latin9), where the server refuses a whole
// upload, AltGr and Alt stay what they were.
TEST_F(TypedSettingTest, AChangeLeavesTheOtherLayoutsAndAltGrAlone)
{
	const TypedCase cases[] = {
		{"us,ru", kKeyPad4, kShiftTable, "\u2604", kXPad4, {}, {kXNumLock}, 1,
			"4"},
		{"be(oss_latin9)", kKeyA, kShiftTable, "\u2603", kXKey1, {kXLeftAlt},
			{}, 0, "&"},
		{"be(oss_latin9)", kKeyA, kShiftTable, "\u2603", kXKey1, {kXRightAlt},
			{}, 0, "|"},
	};
	for (const TypedCase& test : cases)
		ExpectTyped(test);
}

// Alt+Shift switches to the second layout on the desktop, and still after
// a change.
TEST_F(TypedSettingTest, AltShiftStillSwitchesLayoutAfterAChange)
{
	const TypedCase change = {"it,mao [grp:alt_shift_toggle]", kKeyA,
		kShiftTable, "\u2603", 0, {}, {}, 0, ""};
	CorpusSetting setting;
	ASSERT_TRUE(ParseSetting(change.setting, &setting));
	ASSERT_EQ(Setxkbmap(fServer.Name(), setting.SetxkbmapArguments()), 0);
	{
		KeyClient desktop(fServer.Name());
		ASSERT_EQ(desktop.Group(), 0u);
		desktop.Type(kXLeftShift, {kXLeftAlt});
		ASSERT_EQ(desktop.Group(), 1u);
		desktop.LockGroup(0);
	}
	SetUpSetting(change);
	KeyClient client(fServer.Name());
	ASSERT_EQ(client.Group(), 0u);
	client.Type(kXLeftShift, {kXLeftAlt});
	EXPECT_EQ(client.Group(), 1u);
}

// The option on layouts whose keys use modifiers beyond the Be tables'
// (level five, Num Lock off the keypad): a changed key keeps what the
// desktop types wherever one of those is down.
TEST(HardSettingOption, AChangedKeyKeepsTheLevelsOfItsOtherModifiers)
{
	XvfbServer server;
	ASSERT_FALSE(server.Name().empty()) << "cannot start Xvfb";
	const std::string display = "DISPLAY=" + server.Name();
	for (const char* name : {"ca(multix)", "de(neo)", "de(T3)"}) {
		CorpusSetting setting;
		ASSERT_TRUE(ParseSetting(name, &setting));
		ASSERT_EQ(Setxkbmap(server.Name(), setting.SetxkbmapArguments()), 0);
		KeymapRun dumped = RunKeymap({"-d"}, "", {display});
		KeymapData data = Parse(dumped.out);
		data.tables[kShiftTable - 1][kKeyA] = Entry("\u2603");
		BString text = WriteKeymapSource(data);
		KeymapRun loaded = RunKeymap(
			{"-l"}, std::string(text.String(), text.Length()), {display});
		ASSERT_EQ(loaded.status, 0) << loaded.err;
		xkb_keymap* plainKeymap = CompileSetting(setting, "");
		xkb_keymap* optionKeymap = CompileSetting(
			setting, std::string(getenv("XDG_CONFIG_HOME")) + "/xkb");
		KeyStates plain = KeyStates::OfKeymap(plainKeymap),
				  option = KeyStates::OfKeymap(optionKeymap);
		xkb_keymap_unref(plainKeymap);
		xkb_keymap_unref(optionKeymap);
		ASSERT_TRUE(option.IsValid()) << name;
		unsigned others = plain.ModifiersOfType(kXKeyA, 0)
			& ~(1u | 2u | plain.LevelThreeMask());
		EXPECT_NE(others, 0u) << name;
		for (unsigned mask = 0; mask < KeyStates::kMasks; mask++) {
			if ((mask & others) == 0)
				continue;
			EXPECT_EQ(
				option.Syms({kXKeyA, 0, mask}), plain.Syms({kXKeyA, 0, mask}))
				<< name << " " << MaskNames(mask);
		}
	}
}
