/*
 * Compares two keymaps cell by cell and role by role, keeps the changed keymap whole beside flags
 * that mark the differences, and later copies just the flagged cells and roles onto another base.
 */
#include "KeymapChanges.h"

namespace BPrivate {

KeymapChanges
KeymapChanges::Between(const KeymapData& keymap, const KeymapData& base)
{
	KeymapChanges changes;
	changes.fKeymap = keymap;
	for (int32 table = 0; table < kKeymapTableCount; table++) {
		for (int32 key = 0; key < kKeymapKeyCount; key++) {
			changes.fCells[table][key] =
				!(keymap.tables[table][key] == base.tables[table][key]);
		}
	}
	for (int32 role = 0; role < kKeymapModifierCount; role++)
		changes.fRoles[role] =
			keymap.modifierKeys[role] != base.modifierKeys[role];
	return changes;
}

KeymapData
KeymapChanges::On(const KeymapData& base) const
{
	KeymapData result = base;
	result.version = fKeymap.version;
	result.lockSettings = fKeymap.lockSettings;
	for (int32 table = 0; table < kKeymapTableCount; table++) {
		for (int32 key = 0; key < kKeymapKeyCount; key++) {
			if (fCells[table][key])
				result.tables[table][key] = fKeymap.tables[table][key];
		}
	}
	for (int32 role = 0; role < kKeymapModifierCount; role++) {
		// The key of a changed role is taken away from unchanged roles that hold it in the new
		// base. If that base has 0x3B as CapsLock and the change makes 0x3B LControl, CapsLock
		// becomes 0. Other changed roles are left alone.
		uint32 key = fKeymap.modifierKeys[role];
		if (!fRoles[role])
			continue;
		for (int32 other = 0; other < kKeymapModifierCount; other++) {
			if (!fRoles[other] && key != 0 && result.modifierKeys[other] == key)
				result.modifierKeys[other] = 0;
		}
		result.modifierKeys[role] = key;
	}
	return result;
}

bool
KeymapChanges::IsEmpty() const
{
	for (int32 table = 0; table < kKeymapTableCount; table++) {
		for (int32 key = 0; key < kKeymapKeyCount; key++) {
			if (fCells[table][key])
				return false;
		}
	}
	for (bool role : fRoles) {
		if (role)
			return false;
	}
	return true;
}

} // namespace BPrivate
