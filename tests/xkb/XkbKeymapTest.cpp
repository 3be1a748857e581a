// The XKB keymap text and its reading back, through libxkbcommon alone (no
// display), and the evdev key table they rest on.
#include <gtest/gtest.h>

#include <set>

#include <EvdevKeys.h>
#include <KeyCodes.h>
#include <XkbKeymapReader.h>
#include <XkbKeymapWriter.h>
#include <XkbKeysyms.h>

#include "KeymapFixtures.h"

using namespace BPrivate;

namespace {

// The keymap through its XKB text, compiled by libxkbcommon, and read back.
KeymapData ThroughXkb(const KeymapData& data)
{
	BString text = WriteXkbKeymap(data, {30, 9});
	xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
	xkb_keymap* keymap = xkb_keymap_new_from_string(context, text.String(),
		XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
	KeymapData result = {};
	EXPECT_NE(keymap, nullptr) << text.String();
	if (keymap != nullptr)
		ReadXkbKeymap(keymap, &result);
	xkb_keymap_unref(keymap);
	xkb_context_unref(context);
	return result;
}

}	// namespace

TEST(XkbKeymap, TheDefaultKeymapComesBackFromItsXkbText)
{
	KeymapData data = DefaultKeymap();
	KeymapData back = ThroughXkb(data);
	ExpectSameOnDisplay(back, data);
	// X's control transformation, not the table: control + a is still ^A.
	EXPECT_EQ(back.tables[kControlTable - 1][kKeyA], Entry("\x01"));
}

// Characters of every kind in every table of one key, so that each level of
// the eight-level type is told apart; roles moved to other keys.
TEST(XkbKeymap, EveryKindOfEntryComesBack)
{
	KeymapData data = DefaultKeymap();
	const char* characters[] = {"\u2603", "\x1c", "\x10", "\u00e9", "\u20ac",
		"\x7f", "\x05", "q"};
	for (int32 table = kNormalTable; table <= kOptionCapsShiftTable; table++)
		data.tables[table - 1][kKeyQ] = Entry(characters[table - 1]);
	data.tables[kNormalTable - 1][kKeyPad7] = Entry("x");
	data.modifierKeys[kLeftOptionRole - 1] = kKeyMenu;
	data.modifierKeys[kMenuRole - 1] = 0;
	data.modifierKeys[kRightCommandRole - 1] = kKeyRightOption;
	data.modifierKeys[kRightOptionRole - 1] = kKeyRightCommand;
	ExpectSameOnDisplay(ThroughXkb(data), data);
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
