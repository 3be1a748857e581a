// The twelve modifier roles as the keys of an XKB keymap: the keysym that a
// role's key carries and the real modifier it sets.
#ifndef _XKB_ROLES_H
#define _XKB_ROLES_H

#include <xkbcommon/xkbcommon.h>

#include <KeymapData.h>

namespace BPrivate {

struct XkbRole {
	xkb_keysym_t sym;
	const char* modifier; // the modifier_map entry, or NULL for none
};

// In role order, kCapsLockRole first: index with [role - 1].
extern const XkbRole kXkbRoles[kKeymapModifierCount];

// The eight real modifiers' names, Shift first, and the mask of one of them
// by name (0 for none).
extern const char* const kRealModifierNames[8];
unsigned RealModifierMask(const char* name);

} // namespace BPrivate

#endif
