#include <KeyboardDefs.h>

#include "KeyMapBuilder.h"
#include "SystemKeymap.h"

void
get_key_map(key_map** map, char** chars)
{
	BPrivate::BuildKeyMap(BPrivate::CurrentSystemKeymap().data, map, chars);
}
