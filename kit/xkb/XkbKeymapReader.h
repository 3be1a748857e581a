// An XKB keymap, as a display has it, turned into the system keymap model.
#ifndef _XKB_KEYMAP_READER_H
#define _XKB_KEYMAP_READER_H

#include <xkbcommon/xkbcommon.h>

#include <KeymapData.h>

namespace BPrivate {

// Tables 1-8 are what each key yields with Shift, Caps Lock and the
// level-three shift held in their eight combinations; the control table is
// what it yields with Control (X's control transformation); the roles come
// from the keys' modifier keysyms, each counted only where pressing the key
// sets a modifier. The first group only; version 3, no lock settings.
void ReadXkbKeymap(xkb_keymap* keymap, KeymapData* data);

}	// namespace BPrivate

#endif
