// The desktop's layout that the system keymap is made against: its name (one
// line, e.g. the rules names it was compiled from), what it gives per key as
// a Be keymap, and what each key types in each state of its first group.
#ifndef _KEYBOARD_BASE_H
#define _KEYBOARD_BASE_H

#include <String.h>

#include "KeymapData.h"

namespace BPrivate {

enum {
	// Every combination of Shift, Caps Lock, Num Lock and the level-three
	// shift (bits 1, 2, 4, 8).
	kBaseStateCount = 16
};

struct KeyboardBase {
	BString name;
	KeymapData data;
	// The keysym each Be key types in each state, so that a change can write
	// the desktop's own symbols into the states it does not change; all zero
	// where they are not known (the built-in base).
	uint32 keysyms[kKeymapKeyCount][kBaseStateCount] = {};

	bool HasKeysyms() const;

	bool operator==(const KeyboardBase& other) const = default;
};

// The base where there is no display: the built-in default keymap.
extern const char kBuiltInBaseName[];

// The comment line that names a base in keymap source text, without its
// line feed ("# Base: <name>").
extern const char kBaseLinePrefix[];
BString BaseLine(const BString& name);

// `text` with the line naming `name` first, or second after a "#!" line,
// so that a dumped file stays a script.
BString WithBaseLine(const BString& text, const BString& name);

// The name of the first base line of `text`, with every base line taken out
// of *rest. False when the text names no base.
[[nodiscard]] bool SplitBaseLine(
	const BString& text, BString* name, BString* rest);

} // namespace BPrivate

#endif
