// Changing only the keys that differ between two system keymaps on the same
// base, in a server that already holds an overlay of ours: nothing is
// compiled and no program runs, so a change of one cell reaches the server
// at once. Each changed key's first group gets the type and levels that the
// overlay writer gives it (LevelsOfKey); a key set back to the base gets
// the base's own symbols in that type, so every state types as the
// desktop's again.
#ifndef _XKB_KEY_UPDATER_H
#define _XKB_KEY_UPDATER_H

#include <KeyboardBase.h>
#include <String.h>

namespace BPrivate {

// The roles must be the same in both (the server's keys hold them already);
// the cells of a role's key do not reach X. B_OK when done. B_NOT_ALLOWED
// when it cannot be done this way (a role differs, a key that lost its role
// changes, the base has no keysyms, the server holds no overlay of ours or
// lacks our types): the whole overlay must be loaded.
// B_ERROR with *error when the display failed; it keeps its old keyboard.
status_t UpdateChangedKeys(const BString& display, const KeyboardBase& base,
	const KeymapData& before, const KeymapData& after, BString* error);

}	// namespace BPrivate

#endif
