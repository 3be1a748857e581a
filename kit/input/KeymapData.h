// The system keymap as parsed from keymap source text: what every part of the
// platform that reads or produces a keymap works on (get_key_map builds the
// Be record from it, the X11 keymap code turns it into an XKB keymap and back).
#ifndef _KEYMAP_DATA_H
#define _KEYMAP_DATA_H

#include <SupportDefs.h>

namespace BPrivate {

enum {
	kKeymapKeyCount = 128,
	kKeymapTableCount = 9,
	kKeymapModifierCount = 12,
	kKeymapEntryMaxBytes = 3
};

// The most keymap source text that is read, from a store or an input.
const size_t kKeymapSourceMaxBytes = 1024 * 1024;

// Table numbers, 1-based as the rest of the system counts them; index
// KeymapData::tables with [table - 1].
enum KeymapTable {
	kNormalTable = 1,
	kShiftTable = 2,
	kCapsTable = 3,
	kCapsShiftTable = 4,
	kOptionTable = 5,
	kOptionShiftTable = 6,
	kOptionCapsTable = 7,
	kOptionCapsShiftTable = 8,
	kControlTable = 9
};

// Modifier roles, 1-based; index KeymapData::modifierKeys with [role - 1].
enum KeymapModifierRole {
	kCapsLockRole = 1,
	kScrollLockRole,
	kNumLockRole,
	kLeftShiftRole,
	kRightShiftRole,
	kLeftCommandRole,
	kRightCommandRole,
	kLeftControlRole,
	kRightControlRole,
	kLeftOptionRole,
	kRightOptionRole,
	kMenuRole
};

// The bits of KeymapData::lockSettings that keymap source text can express
// (the same values as B_CAPS_LOCK, B_SCROLL_LOCK, B_NUM_LOCK).
enum {
	kCapsLockSetting = 0x08,
	kScrollLockSetting = 0x10,
	kNumLockSetting = 0x20
};

// What one key yields in one table: 0-3 bytes, normally one UTF-8 character.
// length 0 is "no character". Bytes past length are always zero, so entries
// compare with ==.
struct KeymapEntry {
	uint8 length;
	char bytes[kKeymapEntryMaxBytes];

	bool operator==(const KeymapEntry& other) const = default;
};

struct KeymapData {
	uint32 version;
	// The key code of each role, in role order (CapsLock, ScrollLock, NumLock,
	// LShift, RShift, LCommand, RCommand, LControl, RControl, LOption,
	// ROption, Menu); 0 when no key has the role.
	uint32 modifierKeys[kKeymapModifierCount];
	uint32 lockSettings;
	// tables[table - 1][key]
	KeymapEntry tables[kKeymapTableCount][kKeymapKeyCount];

	bool operator==(const KeymapData& other) const = default;
};

// The words of keymap source text for the roles, in role order
// ("CapsLock" ... "Menu").
extern const char* const kKeymapModifierNames[kKeymapModifierCount];

// The order of the nine cells of a key line: the table number of each cell
// (normal, shift, control, option, option shift, caps, caps shift,
// option caps, option caps shift).
extern const int32 kKeymapCellTables[kKeymapTableCount];

// The lock words of a LockSettings line with their bits, in the order the
// writer puts them.
struct KeymapLockWord {
	const char* name;
	uint32 bit;
};
extern const KeymapLockWord kKeymapLockWords[3];

} // namespace BPrivate

#endif
