// The Be raw key numbering: one code per physical key of a 101-key keyboard
// (the picture at the top of every keymap source file), plus the keys that
// 104/105-key keyboards add. Display backends map their own key numbers onto
// these; the keymap tables are indexed by them.
#ifndef _KEY_CODES_H
#define _KEY_CODES_H

#include <SupportDefs.h>

namespace BPrivate {

enum KeyCode : uint8 {
	kKeyEscape = 0x01,
	kKeyF1 = 0x02,
	kKeyF2,
	kKeyF3,
	kKeyF4,
	kKeyF5,
	kKeyF6,
	kKeyF7,
	kKeyF8,
	kKeyF9,
	kKeyF10,
	kKeyF11,
	kKeyF12 = 0x0d,
	kKeyPrintScreen = 0x0e,
	kKeyScrollLock = 0x0f,
	kKeyPause = 0x10,

	kKeyGrave = 0x11,
	kKey1 = 0x12,
	kKey2,
	kKey3,
	kKey4,
	kKey5,
	kKey6,
	kKey7,
	kKey8,
	kKey9,
	kKey0 = 0x1b,
	kKeyMinus = 0x1c,
	kKeyEquals = 0x1d,
	kKeyBackspace = 0x1e,
	kKeyInsert = 0x1f,
	kKeyHome = 0x20,
	kKeyPageUp = 0x21,
	kKeyNumLock = 0x22,
	kKeyPadSlash = 0x23,
	kKeyPadAsterisk = 0x24,
	kKeyPadMinus = 0x25,

	kKeyTab = 0x26,
	kKeyQ = 0x27,
	kKeyW,
	kKeyE,
	kKeyR,
	kKeyT,
	kKeyY,
	kKeyU,
	kKeyI,
	kKeyO,
	kKeyP = 0x30,
	kKeyLeftBracket = 0x31,
	kKeyRightBracket = 0x32,
	kKeyBackslash = 0x33,
	kKeyDelete = 0x34,
	kKeyEnd = 0x35,
	kKeyPageDown = 0x36,
	kKeyPad7 = 0x37,
	kKeyPad8,
	kKeyPad9,
	kKeyPadPlus = 0x3a,

	kKeyCapsLock = 0x3b,
	kKeyA = 0x3c,
	kKeyS,
	kKeyD,
	kKeyF,
	kKeyG,
	kKeyH,
	kKeyJ,
	kKeyK,
	kKeyL = 0x44,
	kKeySemicolon = 0x45,
	kKeyApostrophe = 0x46,
	kKeyEnter = 0x47,
	kKeyPad4 = 0x48,
	kKeyPad5,
	kKeyPad6 = 0x4a,

	kKeyLeftShift = 0x4b,
	kKeyZ = 0x4c,
	kKeyX,
	kKeyC,
	kKeyV,
	kKeyB,
	kKeyN,
	kKeyM = 0x52,
	kKeyComma = 0x53,
	kKeyPeriod = 0x54,
	kKeySlash = 0x55,
	kKeyRightShift = 0x56,
	kKeyUp = 0x57,
	kKeyPad1 = 0x58,
	kKeyPad2,
	kKeyPad3,
	kKeyPadEnter = 0x5b,

	kKeyLeftControl = 0x5c,
	kKeyLeftCommand = 0x5d, // left Alt
	kKeySpace = 0x5e,
	kKeyRightCommand = 0x5f, // right Alt / AltGr
	kKeyRightControl = 0x60,
	kKeyLeft = 0x61,
	kKeyDown = 0x62,
	kKeyRight = 0x63,
	kKeyPad0 = 0x64,
	kKeyPadPeriod = 0x65,

	// Beyond the 101-key picture.
	kKeyLeftOption = 0x66, // left Windows key
	kKeyRightOption = 0x67, // right Windows key
	kKeyMenu = 0x68,
	kKeyIso = 0x69, // the extra key beside left shift (ISO 105)
	// The keys of the Japanese and Brazilian keyboards, from the codes the
	// numbering leaves free.
	kKeyRo = 0x6a, // JIS Ro; the ABNT2 key with / and ? beside right shift
	kKeyYen = 0x6b,
	kKeyHenkan = 0x6c,
	kKeyMuhenkan = 0x6d,
	kKeyKatakanaHiragana = 0x6e,
	// F13-F24, where a keyboard has them.
	kKeyF13 = 0x70,
	kKeyF24 = 0x7b,
	kKeySysRq = 0x7e,
	kKeyBreak = 0x7f
};

struct KeyCodeName {
	uint8 code;
	const char* name;
};

// Every named code, in ascending order of code.
extern const KeyCodeName kKeyCodeNames[];
extern const int32 kKeyCodeNameCount;

// The name of a raw key code ("Escape", "F1", "Q", "Pad 7"), or NULL for a
// code that no key of the layout uses.
const char* KeyCodeToName(uint8 code);

} // namespace BPrivate

#endif
