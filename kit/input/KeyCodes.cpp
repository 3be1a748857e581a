/*
 * Maps Be raw key codes to readable key names through one constant table, which KeyCodeToName
 * searches from the start.
 */
#include "KeyCodes.h"

namespace BPrivate {

// Keypad names carry the "Pad" prefix because the bare sign would clash: kKey7 and kKeyPad7 would
// both be "7". The rows follow the numeric values of KeyCode, so renumbering a key there means
// moving its row here to keep the promised ascending order.
const KeyCodeName kKeyCodeNames[] = {
	{kKeyEscape, "Escape"},
	{kKeyF1, "F1"}, {kKeyF2, "F2"}, {kKeyF3, "F3"}, {kKeyF4, "F4"},
	{kKeyF5, "F5"}, {kKeyF6, "F6"}, {kKeyF7, "F7"}, {kKeyF8, "F8"},
	{kKeyF9, "F9"}, {kKeyF10, "F10"}, {kKeyF11, "F11"}, {kKeyF12, "F12"},
	{kKeyPrintScreen, "Print Screen"},
	{kKeyScrollLock, "Scroll Lock"},
	{kKeyPause, "Pause"},
	{kKeyGrave, "`"},
	{kKey1, "1"}, {kKey2, "2"}, {kKey3, "3"}, {kKey4, "4"}, {kKey5, "5"},
	{kKey6, "6"}, {kKey7, "7"}, {kKey8, "8"}, {kKey9, "9"}, {kKey0, "0"},
	{kKeyMinus, "-"},
	{kKeyEquals, "="},
	{kKeyBackspace, "Backspace"},
	{kKeyInsert, "Insert"},
	{kKeyHome, "Home"},
	{kKeyPageUp, "Page Up"},
	{kKeyNumLock, "Num Lock"},
	{kKeyPadSlash, "Pad /"},
	{kKeyPadAsterisk, "Pad *"},
	{kKeyPadMinus, "Pad -"},
	{kKeyTab, "Tab"},
	{kKeyQ, "Q"}, {kKeyW, "W"}, {kKeyE, "E"}, {kKeyR, "R"}, {kKeyT, "T"},
	{kKeyY, "Y"}, {kKeyU, "U"}, {kKeyI, "I"}, {kKeyO, "O"}, {kKeyP, "P"},
	{kKeyLeftBracket, "["},
	{kKeyRightBracket, "]"},
	{kKeyBackslash, "\\"},
	{kKeyDelete, "Delete"},
	{kKeyEnd, "End"},
	{kKeyPageDown, "Page Down"},
	{kKeyPad7, "Pad 7"}, {kKeyPad8, "Pad 8"}, {kKeyPad9, "Pad 9"},
	{kKeyPadPlus, "Pad +"},
	{kKeyCapsLock, "Caps Lock"},
	{kKeyA, "A"}, {kKeyS, "S"}, {kKeyD, "D"}, {kKeyF, "F"}, {kKeyG, "G"},
	{kKeyH, "H"}, {kKeyJ, "J"}, {kKeyK, "K"}, {kKeyL, "L"},
	{kKeySemicolon, ";"},
	{kKeyApostrophe, "'"},
	{kKeyEnter, "Enter"},
	{kKeyPad4, "Pad 4"}, {kKeyPad5, "Pad 5"}, {kKeyPad6, "Pad 6"},
	{kKeyLeftShift, "Left Shift"},
	{kKeyZ, "Z"}, {kKeyX, "X"}, {kKeyC, "C"}, {kKeyV, "V"}, {kKeyB, "B"},
	{kKeyN, "N"}, {kKeyM, "M"},
	{kKeyComma, ","},
	{kKeyPeriod, "."},
	{kKeySlash, "/"},
	{kKeyRightShift, "Right Shift"},
	{kKeyUp, "Up"},
	{kKeyPad1, "Pad 1"}, {kKeyPad2, "Pad 2"}, {kKeyPad3, "Pad 3"},
	{kKeyPadEnter, "Pad Enter"},
	{kKeyLeftControl, "Left Control"},
	{kKeyLeftCommand, "Left Command"},
	{kKeySpace, "Space"},
	{kKeyRightCommand, "Right Command"},
	{kKeyRightControl, "Right Control"},
	{kKeyLeft, "Left"},
	{kKeyDown, "Down"},
	{kKeyRight, "Right"},
	{kKeyPad0, "Pad 0"},
	{kKeyPadPeriod, "Pad ."},
	{kKeyLeftOption, "Left Option"},
	{kKeyRightOption, "Right Option"},
	{kKeyMenu, "Menu"},
	{kKeyIso, "ISO"},
	{kKeySysRq, "SysRq"},
	{kKeyBreak, "Break"},
};

// Computed from the array, so a new row is counted without further change.
const int32 kKeyCodeNameCount = sizeof(kKeyCodeNames) / sizeof(kKeyCodeNames[0]);

// Looks at every row until the code matches, so the lookup itself does not depend on the order:
// 0x3c gives "A". Codes in the gap between kKeyIso (0x69) and kKeySysRq (0x7e), such as 0x6a, have
// no row and give a null pointer, as do 0 and everything above 0x7f; check for that before using
// the result as a string. The names are string literals and must not be freed.
const char* KeyCodeToName(uint8 code)
{
	for (int32 i = 0; i < kKeyCodeNameCount; i++) {
		if (kKeyCodeNames[i].code == code)
			return kKeyCodeNames[i].name;
	}
	return nullptr;
}

}	// namespace BPrivate
