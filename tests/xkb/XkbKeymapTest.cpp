// The desktop's layout read as a Be keymap through libxkbcommon alone (no
// display), on the system's XKB data; its rules names, the keysyms of
// cells, and the evdev key table they rest on.
#include <gtest/gtest.h>

#include <set>

#include <DesktopLayout.h>
#include <EvdevKeys.h>
#include <KeyCodes.h>
#include <XkbKeysyms.h>

#include "KeymapFixtures.h"

using namespace BPrivate;

namespace {

const XkbRuleNames kLayouts[] = {
	{"evdev", "pc105", "us", "", ""},
	{"evdev", "pc105", "de", "", ""},
	{"evdev", "pc105", "us,ru", ",",
		"grp:alt_shift_toggle,compose:ralt,ctrl:nocaps"},
};

void
Compile(const XkbRuleNames& names, DesktopLayout* layout)
{
	BString error;
	ASSERT_EQ(layout->Compile(names, &error), B_OK) << error.String();
}

} // namespace

// What a Be keymap can hold of the desktop's layout: the keypad's Num Lock
// level in the shift tables, option on the level-three shift (none on us,
// AltGr on de), Super keys with no role, dead keys with empty cells.
TEST(XkbImport, ReadsTheDesktopFaithfully)
{
	DesktopLayout us, de;
	Compile(kLayouts[0], &us);
	Compile(kLayouts[1], &de);
	const KeymapData& usData = us.Base().data;
	EXPECT_EQ(usData.tables[kNormalTable - 1][kKeyPad7], Entry("\x01"));
	EXPECT_EQ(usData.tables[kShiftTable - 1][kKeyPad7], Entry("7"));
	EXPECT_EQ(usData.tables[kOptionShiftTable - 1][kKeyPad7], Entry("7"));
	EXPECT_EQ(usData.modifierKeys[kLeftOptionRole - 1], 0u);
	EXPECT_EQ(usData.modifierKeys[kRightOptionRole - 1], 0u);
	EXPECT_EQ(
		usData.modifierKeys[kRightCommandRole - 1], uint32(kKeyRightCommand));
	EXPECT_EQ(
		usData.modifierKeys[kLeftControlRole - 1], uint32(kKeyLeftControl));
	for (uint8 super : {kKeyLeftOption, kKeyRightOption}) {
		for (uint32 key : usData.modifierKeys)
			EXPECT_NE(key, uint32(super));
	}
	const KeymapData& deData = de.Base().data;
	EXPECT_EQ(
		deData.modifierKeys[kRightOptionRole - 1], uint32(kKeyRightCommand));
	EXPECT_EQ(deData.tables[kNormalTable - 1][kKeyY], Entry("z"));
	EXPECT_EQ(deData.tables[kOptionTable - 1][kKeyQ], Entry("@"));
	EXPECT_EQ(deData.tables[kNormalTable - 1][kKeyGrave], KeymapEntry{})
		<< "dead circumflex";
	EXPECT_EQ(deData.tables[kNormalTable - 1][kKeyEquals], KeymapEntry{})
		<< "dead acute";
}

TEST(XkbRuleNames, BaseNamesRoundTripAndUnsafeNamesAreRefused)
{
	for (const XkbRuleNames& names : kLayouts) {
		XkbRuleNames back;
		ASSERT_TRUE(XkbRuleNames::FromBaseName(names.BaseName(), &back));
		EXPECT_EQ(back, names);
	}
	const XkbRuleNames unsafe[] = {
		{"evdev", "pc105", "-print", "", ""},
		{"evdev", "pc105", "us", "", "ctrl:nocaps -I/tmp"},
		{"../../tmp/rules", "pc105", "us", "", ""},
		{"evdev", "pc105", "", "", ""},
	};
	for (const XkbRuleNames& names : unsafe)
		EXPECT_FALSE(names.IsSafe()) << names.BaseName().String();
	XkbRuleNames names;
	EXPECT_FALSE(XkbRuleNames::FromBaseName("built-in", &names));
	EXPECT_FALSE(XkbRuleNames::FromBaseName(
		"rules=evdev model=pc105 layout=us variant= options= extra", &names));
}

struct KeysymCase {
	uint8 key;
	KeymapEntry entry;
	xkb_keysym_t sym;
};
TEST(XkbKeymap, EntriesBecomeTheKeysymsOfTheirKeys)
{
	const KeysymCase cases[] = {
		{kKeyA, Entry("a"), XKB_KEY_a},
		{kKeyA, Entry("\u00e9"), XKB_KEY_eacute},
		{kKeyA, Entry("\u2603"), 0x1002603},
		{kKeyA, Entry("\x10"), 0x1000010},
		{kKeyF1, Entry("\x10"), XKB_KEY_F1},
		{kKeyPause, Entry("\x10"), XKB_KEY_Pause},
		{kKeyHome, Entry("\x01"), XKB_KEY_Home},
		{kKeyPad7, Entry("\x01"), XKB_KEY_KP_Home},
		{kKeyPad7, Entry("7"), XKB_KEY_KP_7},
		{kKeyEnter, Entry("\n"), XKB_KEY_Return},
		{kKeyPadEnter, Entry("\n"), XKB_KEY_KP_Enter},
		{kKeyBackspace, Entry("\b"), XKB_KEY_BackSpace},
		{kKeyDelete, Entry("\x7f"), XKB_KEY_Delete},
		{kKeyA, Entry(""), XKB_KEY_NoSymbol},
		{kKeyA, Entry("\xc3", 1), XKB_KEY_NoSymbol},
		{kKeyA, Entry("\xc3\xa9\x41", 3), XKB_KEY_NoSymbol},
		{kKeyA, Entry("\xc0\x80", 2), XKB_KEY_NoSymbol},
	};
	for (const KeysymCase& test : cases) {
		EXPECT_EQ(EntryToKeysym(test.key, test.entry), test.sym)
			<< "key " << int(test.key) << " sym " << std::hex << test.sym;
	}
}

// One table for X keycodes: every key of the layout but SysRq and Break has
// an evdev code, no code is used twice, and the lookups invert each other.
TEST(EvdevKeys, EveryKeyOnceAndBack)
{
	std::set<uint32> seen;
	for (int32 i = 0; i < kKeyCodeNameCount; i++) {
		uint8 key = kKeyCodeNames[i].code;
		uint32 evdev = KeyCodeToEvdev(key);
		if (key == kKeySysRq || key == kKeyBreak) {
			EXPECT_EQ(evdev, 0u);
			continue;
		}
		EXPECT_NE(evdev, 0u) << kKeyCodeNames[i].name;
		EXPECT_TRUE(seen.insert(evdev).second) << kKeyCodeNames[i].name;
		EXPECT_EQ(EvdevToKeyCode(evdev), key) << kKeyCodeNames[i].name;
	}
	EXPECT_EQ(int32(seen.size()), kEvdevKeyCount);
	EXPECT_EQ(EvdevToKeyCode(0), -1);
	EXPECT_EQ(EvdevToKeyCode(KeyCodeToEvdev(kKeyA) + 1000), -1);
}
