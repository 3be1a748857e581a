/*
 * Defines the constant tables that the reader and the writer of keymap source text share.
 */
#include "KeymapData.h"

namespace BPrivate {

const char* const kKeymapModifierNames[kKeymapModifierCount] = {"CapsLock",
	"ScrollLock", "NumLock", "LShift", "RShift", "LCommand", "RCommand",
	"LControl", "RControl", "LOption", "ROption", "Menu"};

// Not in table number order: the third cell, control, belongs to table 9.
const int32 kKeymapCellTables[kKeymapTableCount] = {kNormalTable, kShiftTable,
	kControlTable, kOptionTable, kOptionShiftTable, kCapsTable, kCapsShiftTable,
	kOptionCapsTable, kOptionCapsShiftTable};

const KeymapLockWord kKeymapLockWords[3] = {{"CapsLock", kCapsLockSetting},
	{"NumLock", kNumLockSetting}, {"ScrollLock", kScrollLockSetting}};

} // namespace BPrivate
