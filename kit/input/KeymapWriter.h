// The platform's own writer of keymap source text: the form that the default
// keymap file has and that an imported keymap is stored in. The parser reads
// back exactly what it writes (ParseKeymapSource(WriteKeymapSource(d)) == d).
#ifndef _KEYMAP_WRITER_H
#define _KEYMAP_WRITER_H

#include <String.h>

#include "KeymapData.h"

namespace BPrivate {

// The fixed comment header (22 lines, each ending in a line feed): the
// picture of a 101-key keyboard with the raw key code under each key.
extern const char kKeymapSourceHeader[];

// The whole keymap as source text: the header, "Version = ", the twelve
// modifier lines, "LockSettings =", the column comment and the 128 key lines
// of nine 21-character cells. Cells: '' for no character, 'c' for printable
// ASCII ('\'' and '\\' for the apostrophe and the backslash), otherwise 0x
// and the bytes in upper-case hex, so a one-byte 0x00 entry stays 0x00.
BString WriteKeymapSource(const KeymapData& data);

} // namespace BPrivate

#endif
