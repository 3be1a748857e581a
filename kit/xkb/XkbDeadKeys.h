// The dead keys of the desktop's layout as a user reads them: a Be keymap
// has no cell for a dead key, so what the desktop types there is named
// instead ("dead acute").
#ifndef _XKB_DEAD_KEYS_H
#define _XKB_DEAD_KEYS_H

#include <KeyboardBase.h>
#include <String.h>

namespace BPrivate {

// "dead " and the mark of a dead keysym ("dead ring above"); empty for any
// other keysym.
BString DeadKeyText(uint32 keysym);

// The dead key that the base types in Be table 1-8 of `key`, as
// DeadKeyText names it; empty where it types none there, or where the key
// holds a role in the base (a key that loses its role types its cells
// alone).
BString DeadKeyOfBase(const KeyboardBase& base, uint8 key, int32 table);

} // namespace BPrivate

#endif
