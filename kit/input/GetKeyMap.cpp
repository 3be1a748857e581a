#include <KeyboardDefs.h>

#include "KeyMapBuilder.h"
#include "SystemKeymap.h"

namespace {

thread_local BString sLastStoreDigest;

} // namespace

void
get_key_map(key_map** map, char** chars)
{
	BPrivate::SystemKeymap keymap = BPrivate::CurrentSystemKeymap();
	sLastStoreDigest = keymap.storeDigest;
	// Out of memory, the caller is handed no map, as get_key_map tells it.
	if (BPrivate::BuildKeyMap(keymap.data, map, chars) != B_OK) {
		*map = nullptr;
		*chars = nullptr;
	}
}

BString
BPrivate::LastKeyMapStoreDigest()
{
	return sLastStoreDigest;
}
