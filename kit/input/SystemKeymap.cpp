#include "SystemKeymap.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "DefaultKeymap.h"
#include "KeymapParser.h"
#include "KeymapStore.h"
#include "KeymapWriter.h"

namespace BPrivate {

namespace {

KeymapImporter sImporter = nullptr;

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

// There is no store yet: the keymap of the user's display where there is
// one, so that a new user sees their own keyboard; the built-in default
// elsewhere.
SystemKeymap KeymapWithoutStore()
{
	SystemKeymap keymap;
	if (sImporter == nullptr || !sImporter(&keymap.data))
		return BuiltInKeymap();
	keymap.source = WriteKeymapSource(keymap.data);
	return keymap;
}

}	// namespace

void SetKeymapImporter(KeymapImporter importer)
{
	sImporter = importer;
}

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
