// The current system keymap, the one answer that get_key_map and `keymap -d`
// both give.
#ifndef _SYSTEM_KEYMAP_H
#define _SYSTEM_KEYMAP_H

#include <String.h>

#include "KeymapData.h"

namespace BPrivate {

struct SystemKeymap {
	BString source;		// the text, exactly as stored
	KeymapData data;	// the same, parsed
};

// The store when it holds a keymap that parses; with no store, the built-in
// default; with a damaged or unreadable store, the built-in default after one
// warning line on stderr.
SystemKeymap CurrentSystemKeymap();

}	// namespace BPrivate

#endif
