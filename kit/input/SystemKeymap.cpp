#include "SystemKeymap.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "DefaultKeymap.h"
#include "KeymapParser.h"
#include "KeymapStore.h"

namespace BPrivate {

namespace {

SystemKeymap BuiltInKeymap()
{
	SystemKeymap keymap;
	keymap.source.SetTo(kDefaultKeymapSource, kDefaultKeymapSourceSize);
	BString error;
	if (ParseKeymapSource(keymap.source.String(), keymap.source.Length(),
			&keymap.data, &error) != B_OK) {
		fprintf(stderr, "built-in default keymap: %s\n", error.String());
		abort();
	}
	return keymap;
}

// There is no store yet. This is the place where the keymap of the user's
// display is taken instead, where there is one; until then, and where there
// is none, the built-in default serves.
SystemKeymap KeymapWithoutStore()
{
	return BuiltInKeymap();
}

}	// namespace

SystemKeymap CurrentSystemKeymap()
{
	KeymapStore store;
	SystemKeymap keymap;
	BString error;
	status_t status = store.Read(&keymap.source, &error);
	if (status == B_ENTRY_NOT_FOUND)
		return KeymapWithoutStore();
	if (status == B_OK && ParseKeymapSource(keymap.source.String(),
			keymap.source.Length(), &keymap.data, &error) == B_OK)
		return keymap;
	fprintf(stderr, "%s: warning: %s: %s; using the built-in default keymap\n",
		program_invocation_short_name, store.Path().String(), error.String());
	return BuiltInKeymap();
}

}	// namespace BPrivate
