// X keycodes against the raw key picture, and the bit order of key_states.
#include <gtest/gtest.h>

#include <KeyCodes.h>
#include <KeyboardDefs.h>
#include <KeymapWriter.h>

#include "X11KeyTable.h"

#include <map>
#include <regex>
#include <set>
#include <string>

using namespace BPrivate;

namespace {

std::set<int>
PicturedCodes()
{
	std::string picture = kKeymapSourceHeader;
	std::regex code("0x([0-9a-f]{2})");
	std::set<int> codes;
	for (std::sregex_iterator it(picture.begin(), picture.end(), code), end;
		 it != end; ++it)
		codes.insert(std::stoi((*it)[1].str(), nullptr, 16));
	return codes;
}

// The Be code each X keycode gives with `modifiers` held.
std::map<int, int>
KeysWith(uint32 modifiers)
{
	std::map<int, int> keys;
	for (uint32 keycode = 0; keycode < 256; keycode++) {
		int32 key = XKeycodeToKeyCode(keycode, modifiers);
		if (key >= 0)
			keys[keycode] = key;
	}
	return keys;
}

} // namespace

TEST(X11KeyTable, ReachesEveryPicturedKeyAndTheExtrasFromOneKeycode)
{
	std::set<int> expected = PicturedCodes();
	ASSERT_EQ(expected.size(), 103u);
	expected.insert({kKeyLeftOption, kKeyRightOption, kKeyMenu, kKeyIso, kKeyRo,
		kKeyYen, kKeyHenkan, kKeyMuhenkan, kKeyKatakanaHiragana});
	for (int key = kKeyF13; key <= kKeyF24; key++)
		expected.insert(key);

	std::set<int> reached;
	for (auto [keycode, key] : KeysWith(0)) {
		EXPECT_TRUE(reached.insert(key).second)
			<< "key 0x" << std::hex << key << " twice";
	}
	// SysRq and Break share Print Screen and Pause, as on a PC keyboard.
	EXPECT_EQ(XKeycodeToKeyCode(107, B_COMMAND_KEY), kKeySysRq);
	EXPECT_EQ(XKeycodeToKeyCode(127, B_CONTROL_KEY | B_SHIFT_KEY), kKeyBreak);
	reached.insert({kKeySysRq, kKeyBreak});
	EXPECT_EQ(reached, expected);

	for (int key : expected) {
		uint32 keycode = KeyCodeToXKeycode(key);
		uint32 modifiers = key == kKeySysRq ? B_COMMAND_KEY
			: key == kKeyBreak              ? B_CONTROL_KEY
											: 0;
		EXPECT_EQ(XKeycodeToKeyCode(keycode, modifiers), key)
			<< "key 0x" << std::hex << key;
	}
	EXPECT_EQ(KeyCodeToXKeycode(0x00), 0u);
}

TEST(X11KeyTable, MatchesTheEvdevKeycodesOfTheXServer)
{
	// Keycodes as xkeyboard-config's evdev file names them.
	const std::pair<uint32, int> known[] = {{9, kKeyEscape}, {38, kKeyA},
		{50, kKeyLeftShift}, {66, kKeyCapsLock}, {67, kKeyF1}, {96, kKeyF12},
		{107, kKeyPrintScreen}, {78, kKeyScrollLock}, {127, kKeyPause},
		{77, kKeyNumLock}, {90, kKeyPad0}, {104, kKeyPadEnter},
		{106, kKeyPadSlash}, {64, kKeyLeftCommand}, {108, kKeyRightCommand},
		{37, kKeyLeftControl}, {105, kKeyRightControl}, {133, kKeyLeftOption},
		{134, kKeyRightOption}, {135, kKeyMenu}, {94, kKeyIso}, {111, kKeyUp},
		{119, kKeyDelete}, {51, kKeyBackslash}, {97, kKeyRo}, {132, kKeyYen},
		{100, kKeyHenkan}, {102, kKeyMuhenkan}, {101, kKeyKatakanaHiragana},
		{191, kKeyF13}, {202, kKeyF24}};
	for (auto [keycode, key] : known)
		EXPECT_EQ(XKeycodeToKeyCode(keycode, 0), key) << keycode;
	EXPECT_EQ(XKeycodeToKeyCode(0, 0), -1);
	EXPECT_EQ(XKeycodeToKeyCode(125, 0), -1); // keypad '=': no Be key
}

TEST(X11KeyTable, MovesQueryKeymapBitsIntoTheBeOrder)
{
	char xkeys[32] = {};
	auto hold = [&](uint32 keycode) {
		xkeys[keycode / 8] |= 1 << (keycode % 8);
	};
	hold(38); // A (Be 0x3c): byte 4, bit 6
	hold(50); // left shift (Be 0x4b): byte 6, bit 2
	hold(10); // 1 (Be 0x12): byte 1, bit 2
	hold(107); // Print Screen, with a command key: SysRq
	hold(125); // no Be key

	uint8 states[16];
	XKeymapToKeyStates(xkeys, B_COMMAND_KEY, states);

	// Key 8·j is the most significant bit of byte j.
	const uint8 expected[16] = {
		0, 0, 0x20, 0, 0, 0, 0, 0x08, 0, 0x10, 0, 0, 0, 0, 0, 0x02};
	for (int j = 0; j < 16; j++)
		EXPECT_EQ(states[j], expected[j]) << "byte " << j;

	char none[32] = {};
	XKeymapToKeyStates(none, 0, states);
	for (uint8 byte : states)
		EXPECT_EQ(byte, 0);
}
