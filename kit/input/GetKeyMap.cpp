/*
 * Builds the caller's key map from the current system keymap and remembers its store digest per
 * thread, so LastKeyMapStoreDigest answers for the calling thread's own latest get_key_map.
 */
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
	BPrivate::BuildKeyMap(keymap.data, map, chars);
}

BString
BPrivate::LastKeyMapStoreDigest()
{
	return sLastStoreDigest;
}
