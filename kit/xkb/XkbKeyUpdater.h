// Bringing a server that already holds an overlay of ours on the same base
// up to date with a system keymap by changing only the keys that differ
// there: nothing is compiled and no program runs, so a change of one cell
// reaches the server at once. A changed key's first group gets the type and
// levels that the overlay writer gives it (LevelsOfKey), unless it has them
// already; a key of ours that is no longer changed gets the base's own
// symbols in that type, so every state types as the desktop's again. Keys
// the overlay never touched are left alone.
#ifndef _XKB_KEY_UPDATER_H
#define _XKB_KEY_UPDATER_H

#include <KeyboardBase.h>
#include <String.h>

namespace BPrivate {

// `before` is the keymap the server was last given (the store's): the
// roles must be the same in both, since the server's keys hold them
// already; keys whose role differs from the base's are left as they are,
// and the cells of a role's key do not reach X. B_OK when done.
// B_NOT_ALLOWED when it cannot be done this way (the roles differ, the base
// has no keysyms, the server holds no overlay of ours or lacks our types):
// the whole overlay must be loaded.
// B_ERROR with *error when the display failed; it keeps its old keyboard.
[[nodiscard]] status_t UpdateChangedKeys(const BString& display,
	const KeyboardBase& base, const KeymapData& before, const KeymapData& after,
	BString* error);

} // namespace BPrivate

#endif
