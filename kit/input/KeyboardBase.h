// The desktop's layout that the system keymap is made against: its name (one
// line, e.g. the rules names it was compiled from) and what it gives per key
// as a Be keymap.
#ifndef _KEYBOARD_BASE_H
#define _KEYBOARD_BASE_H

#include <String.h>

#include "KeymapData.h"

namespace BPrivate {

struct KeyboardBase {
	BString name;
	KeymapData data;

	bool operator==(const KeyboardBase& other) const = default;
};

// The base where there is no display: the built-in default keymap.
extern const char kBuiltInBaseName[];

// The comment line that names a base in keymap source text, without its
// line feed ("# Base: <name>").
extern const char kBaseLinePrefix[];
BString BaseLine(const BString& name);

// The name of the first base line of `text`, with every base line taken out
// of *rest. False when the text names no base.
bool SplitBaseLine(const BString& text, BString* name, BString* rest);

}	// namespace BPrivate

#endif
