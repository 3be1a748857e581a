/*
 * Translates key numbers between Linux evdev and Be in both directions from one table, so a new
 * key needs a single entry. Each lookup scans from the top and returns the first match; no evdev
 * number appears twice. The table is constant, so the lookups need no setup and no locking.
 */
#include "EvdevKeys.h"

#include "KeyCodes.h"

namespace BPrivate {

// The numbers are those of <linux/input-event-codes.h> (KEY_ESC = 1, ...).
const EvdevKey kEvdevKeys[] = {
	{1, kKeyEscape},
	{59, kKeyF1},
	{60, kKeyF2},
	{61, kKeyF3},
	{62, kKeyF4},
	{63, kKeyF5},
	{64, kKeyF6},
	{65, kKeyF7},
	{66, kKeyF8},
	{67, kKeyF9},
	{68, kKeyF10},
	{87, kKeyF11},
	{88, kKeyF12},
	{99, kKeyPrintScreen}, // KEY_SYSRQ: the Print Screen key
	{70, kKeyScrollLock},
	{119, kKeyPause},
	{41, kKeyGrave},
	{2, kKey1},
	{3, kKey2},
	{4, kKey3},
	{5, kKey4},
	{6, kKey5},
	{7, kKey6},
	{8, kKey7},
	{9, kKey8},
	{10, kKey9},
	{11, kKey0},
	{12, kKeyMinus},
	{13, kKeyEquals},
	{14, kKeyBackspace},
	{110, kKeyInsert},
	{102, kKeyHome},
	{104, kKeyPageUp},
	{69, kKeyNumLock},
	{98, kKeyPadSlash},
	{55, kKeyPadAsterisk},
	{74, kKeyPadMinus},
	{15, kKeyTab},
	{16, kKeyQ},
	{17, kKeyW},
	{18, kKeyE},
	{19, kKeyR},
	{20, kKeyT},
	{21, kKeyY},
	{22, kKeyU},
	{23, kKeyI},
	{24, kKeyO},
	{25, kKeyP},
	{26, kKeyLeftBracket},
	{27, kKeyRightBracket},
	{43, kKeyBackslash},
	{111, kKeyDelete},
	{107, kKeyEnd},
	{109, kKeyPageDown},
	{71, kKeyPad7},
	{72, kKeyPad8},
	{73, kKeyPad9},
	{78, kKeyPadPlus},
	{58, kKeyCapsLock},
	{30, kKeyA},
	{31, kKeyS},
	{32, kKeyD},
	{33, kKeyF},
	{34, kKeyG},
	{35, kKeyH},
	{36, kKeyJ},
	{37, kKeyK},
	{38, kKeyL},
	{39, kKeySemicolon},
	{40, kKeyApostrophe},
	{28, kKeyEnter},
	{75, kKeyPad4},
	{76, kKeyPad5},
	{77, kKeyPad6},
	{42, kKeyLeftShift},
	{44, kKeyZ},
	{45, kKeyX},
	{46, kKeyC},
	{47, kKeyV},
	{48, kKeyB},
	{49, kKeyN},
	{50, kKeyM},
	{51, kKeyComma},
	{52, kKeyPeriod},
	{53, kKeySlash},
	{54, kKeyRightShift},
	{103, kKeyUp},
	{79, kKeyPad1},
	{80, kKeyPad2},
	{81, kKeyPad3},
	{96, kKeyPadEnter},
	{29, kKeyLeftControl},
	{56, kKeyLeftCommand}, // KEY_LEFTALT
	{57, kKeySpace},
	{100, kKeyRightCommand}, // KEY_RIGHTALT
	{97, kKeyRightControl},
	{105, kKeyLeft},
	{108, kKeyDown},
	{106, kKeyRight},
	{82, kKeyPad0},
	{83, kKeyPadPeriod},
	{125, kKeyLeftOption}, // KEY_LEFTMETA
	{126, kKeyRightOption}, // KEY_RIGHTMETA
	{127, kKeyMenu}, // KEY_COMPOSE
	{86, kKeyIso}, // KEY_102ND
	{89, kKeyRo},
	{124, kKeyYen},
	{92, kKeyHenkan},
	{94, kKeyMuhenkan},
	{93, kKeyKatakanaHiragana},
	{183, kKeyF13},
	{184, kKeyF13 + 1},
	{185, kKeyF13 + 2},
	{186, kKeyF13 + 3},
	{187, kKeyF13 + 4},
	{188, kKeyF13 + 5},
	{189, kKeyF13 + 6},
	{190, kKeyF13 + 7},
	{191, kKeyF13 + 8},
	{192, kKeyF13 + 9},
	{193, kKeyF13 + 10},
	{194, kKeyF24},
};

// Computed here because the header declares the array without a size, and sizeof works only where
// the initializer is seen.
const int32 kEvdevKeyCount = sizeof(kEvdevKeys) / sizeof(kEvdevKeys[0]);

// Takes the evdev number, not the X keycode: for X keycode 67 the caller passes 67 - 8 = 59 and
// gets kKeyF1. The result is wider than the table's uint8 so that -1 stays distinct from every key
// code.
int32
EvdevToKeyCode(uint32 evdev)
{
	for (const EvdevKey& entry : kEvdevKeys) {
		if (entry.evdev == evdev)
			return entry.key;
	}
	return -1;
}

// 0 can stand for "none" because no entry has evdev number 0. A caller has to test for it before
// adding kXKeycodeOffset, or a key without a match would become X keycode 8.
uint32
KeyCodeToEvdev(uint8 key)
{
	for (const EvdevKey& entry : kEvdevKeys) {
		if (entry.key == key)
			return entry.evdev;
	}
	return 0;
}

} // namespace BPrivate
