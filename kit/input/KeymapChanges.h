// The user's changes: the cells and roles where a keymap differs from the
// base it was made against, which can be put on top of another base.
#ifndef _KEYMAP_CHANGES_H
#define _KEYMAP_CHANGES_H

#include "KeymapData.h"

namespace BPrivate {

class KeymapChanges {
public:
	// What `keymap` changes on `base`. A cell or role equal to the base's is
	// no change.
	static KeymapChanges Between(
		const KeymapData& keymap, const KeymapData& base);

	// `base` with the changes on top. The version and the lock settings are
	// the changed keymap's own. A key given a role keeps no other role.
	KeymapData On(const KeymapData& base) const;

	bool IsEmpty() const;
	bool IsCellChanged(int32 table, uint8 key) const
	{
		return fCells[table - 1][key];
	}
	bool IsRoleChanged(int32 role) const { return fRoles[role - 1]; }

private:
	KeymapData fKeymap = {};
	bool fCells[kKeymapTableCount][kKeymapKeyCount] = {};
	bool fRoles[kKeymapModifierCount] = {};
};

} // namespace BPrivate

#endif
