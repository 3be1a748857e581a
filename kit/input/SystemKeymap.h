// The current system keymap, the one answer that get_key_map and `keymap -d`
// both give.
#ifndef _SYSTEM_KEYMAP_H
#define _SYSTEM_KEYMAP_H

#include <String.h>

#include "KeyboardBase.h"
#include "KeymapData.h"

namespace BPrivate {

struct SystemKeymap {
	BString source; // the text, exactly as stored (no base line)
	KeymapData data; // the same, parsed
	BString baseName; // the base it was made against; empty when unknown
	BString storeDigest = BString(); // the store it was read from
};

// The store when it holds a keymap that parses: its recorded base with the
// changes on top, which is the text loaded against that base; with no
// store, the desktop's layout that the importer gives (written as source
// text by WriteKeymapSource), or the built-in default when there is no
// importer or it gives none; with a damaged or unreadable store, the
// built-in default after one warning line on stderr. Never opens a display
// itself.
SystemKeymap CurrentSystemKeymap();
// The same without the warning: with a damaged or unreadable store,
// *storeError says why (it is left empty otherwise).
SystemKeymap CurrentSystemKeymap(BString* storeError);

// The desktop's layout that the system keymap's changes are on, with what
// each key types in each state where that is known: the base the store
// recorded; with no store, or one of the text alone (loaded against the
// layout of its day), what the importer gives, else the built-in default.
KeyboardBase CurrentBase();

// The keymap's text as `keymap -d` prints it: its source after the line
// naming its base, when it names one.
BString SourceWithBaseLine(const SystemKeymap& keymap);

// The digest of the store that this thread's last get_key_map() read, so
// that a change made on that snapshot can name what it was made from.
BString LastKeyMapStoreDigest();

// The built-in default keymap (base "built-in").
SystemKeymap BuiltInKeymap();

// Where the keymap comes from while there is no store: returns true with
// *base filled in, or false to leave it to the built-in default. This keeps
// kit_input free of any display; a binary that can reach one (the keymap
// command, the program) installs its importer once at start-up, before any
// other thread runs, so that get_key_map and `keymap -d` take the same road.
typedef bool (*KeymapImporter)(KeyboardBase* base);
void SetKeymapImporter(KeymapImporter importer);

} // namespace BPrivate

#endif
