// An XKB keymap, as a display has it, turned into the system keymap model.
#ifndef _XKB_KEYMAP_READER_H
#define _XKB_KEYMAP_READER_H

#include <xkbcommon/xkbcommon.h>

#include <KeymapData.h>

namespace BPrivate {

// Tables 1-8 are what each key yields with Shift, Caps Lock and the
// level-three shift in their eight combinations, Num Lock standing for
// Shift on the keypad; the control table is what it yields with Control
// (X's control transformation). The roles come from the keys' modifier
// keysyms, each counted only where pressing the key sets a modifier: option
// is the level-three shift, command Alt, then Control, Shift, the locks and
// Menu; Super keys hold none. What a Be keymap cannot hold (dead keys,
// Compose, group switches, media keys) leaves its cells empty. The first
// group only; version 3, no lock settings.
void ReadXkbKeymap(xkb_keymap* keymap, KeymapData* data);

} // namespace BPrivate

#endif
