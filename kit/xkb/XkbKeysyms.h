// Keymap entries as XKB keysyms and back. Characters become the keysym of
// their code point (a named one where X has it, a Unicode keysym where not);
// the Be key bytes of the editing and cursor keys become the X keysyms of
// those keys, the keypad's own ones on the keypad, and B_FUNCTION_KEY the
// function keysym of its key (F1, Print, Pause, ...).
#ifndef _XKB_KEYSYMS_H
#define _XKB_KEYSYMS_H

#include <xkbcommon/xkbcommon.h>

#include <KeymapData.h>
#include <String.h>

namespace BPrivate {

// The keysym for `entry` on Be key `key`; XKB_KEY_NoSymbol for an empty
// entry and for bytes that are not one UTF-8 character.
xkb_keysym_t EntryToKeysym(uint8 key, const KeymapEntry& entry);

// The entry that a key yields when X gives it `keysym` with the character
// `utf32` (0 for none; xkb_state_key_get_utf32's answer, which holds the
// control transformation).
KeymapEntry KeysymToEntry(xkb_keysym_t keysym, uint32 utf32);

// True for the keys of the numeric keypad.
bool IsKeypadKey(uint8 key);

// The keysym's name as an XKB keymap text writes it: the X name, or its
// number for a Unicode keysym of a control character (X has no name for
// those, and "U0010" does not resolve).
void AppendKeysymName(BString& text, xkb_keysym_t keysym);

} // namespace BPrivate

#endif
