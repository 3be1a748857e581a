// The system keymap as an XKB keymap text (xkb_keycodes, xkb_types,
// xkb_compatibility, xkb_symbols) that xkbcomp loads into an X server.
#ifndef _XKB_KEYMAP_WRITER_H
#define _XKB_KEYMAP_WRITER_H

#include <KeymapData.h>
#include <String.h>

namespace BPrivate {

struct XkbKeymapOptions {
	// How many key types the server has now: a server refuses a keymap with
	// fewer, so spare one-level types fill the list up to this count.
	int32 typeCount;
	// 8 or 9. A keycode range other than the server's makes it announce a new
	// keyboard, and only then do running Xlib clients fetch the key types
	// again; the caller alternates it.
	uint32 minimumKeycode;
};

// Keys are X keycodes (evdev + 8); tables 1-8 are the eight levels of one
// key type over Shift, Lock and the level-three modifier, the keypad keys
// whose option and caps tables repeat their normal and shift ones take the
// KEYPAD type (Num Lock or Shift for the second level), the role keys carry
// their modifier keysyms. The control table has no place: X derives control
// characters itself.
BString WriteXkbKeymap(const KeymapData& data, const XkbKeymapOptions& options);

}	// namespace BPrivate

#endif
