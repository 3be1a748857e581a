// The reader of keymap source text, the one check that every keymap passes
// before it becomes the system keymap.
#ifndef _KEYMAP_PARSER_H
#define _KEYMAP_PARSER_H

#include <String.h>

#include "KeymapData.h"

namespace BPrivate {

// Parses the whole text into *data (after a UTF-8 byte-order mark, if any). Checks all of it: every line is blank, a
// comment (# as its first non-blank character), "Version = <decimal>", a
// modifier line "<name> = 0x<hex>" with a key code up to 0x7F, "LockSettings ="
// with CapsLock/NumLock/ScrollLock words, or "Key 0x<hex> = " and nine cells;
// Version, each modifier, LockSettings and each key 0x00-0x7F come exactly
// once. Blanks are spaces and tabs; a line may end in CR LF.
// Cells: '' (no character), a quoted UTF-8 character of up to 3 bytes,
// '\'' and '\\', or 0x and 2, 4 or 6 hex digits (1-3 raw bytes).
// Returns B_OK, or B_BAD_DATA with *error set to "line N: <what is wrong>"
// ("no input" for an empty text). *data is undefined on failure.
[[nodiscard]] status_t ParseKeymapSource(
	const char* text, size_t length, KeymapData* data, BString* error);

} // namespace BPrivate

#endif
