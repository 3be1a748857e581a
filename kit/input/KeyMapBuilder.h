// Turns a parsed keymap into the Be record that get_key_map hands out.
#ifndef _KEY_MAP_BUILDER_H
#define _KEY_MAP_BUILDER_H

#include <KeyboardDefs.h>

#include "KeymapData.h"

namespace BPrivate {

// The offset array of `map` for table 1-9 (1 normal_map ... 9 control_map).
int32* KeyMapTable(key_map* map, int32 table);
const int32* KeyMapTable(const key_map* map, int32 table);

// The key word of `map` for modifier role 1-12 (1 caps_key ... 12 menu_key).
uint32& KeyMapModifierKey(key_map* map, int32 role);
uint32 KeyMapModifierKey(const key_map* map, int32 role);

// Allocates with malloc a key_map and its character buffer holding `data`:
// the fourteen leading words, every offset pointing at a count byte followed
// by that many bytes (count 0: no character), the dead-key parts zero. The
// caller frees both. On allocation failure both are NULL and B_NO_MEMORY is
// returned.
[[nodiscard]] status_t BuildKeyMap(
	const KeymapData& data, key_map** map, char** chars);

} // namespace BPrivate

#endif
