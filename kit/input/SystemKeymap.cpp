#include "SystemKeymap.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <EscapedText.h>

#include "DefaultKeymap.h"
#include "KeymapParser.h"
#include "KeymapStore.h"
#include "KeymapWriter.h"

namespace BPrivate {

namespace {

KeymapImporter sImporter = nullptr;

// There is no store yet: the keymap of the user's display where there is
// one, so that a new user sees their own keyboard; the built-in default
// elsewhere.
SystemKeymap
KeymapWithoutStore()
{
	KeyboardBase base;
	if (sImporter == nullptr || !sImporter(&base))
		return BuiltInKeymap();
	// The text is written from the same data, so source and parsed form agree.
	return SystemKeymap{WriteKeymapSource(base.data), base.data, base.name};
}

} // namespace

SystemKeymap
BuiltInKeymap()
{
	SystemKeymap keymap;
	keymap.source.SetTo(kDefaultKeymapSource, kDefaultKeymapSourceSize);
	keymap.baseName = kBuiltInBaseName;
	BString error;
	if (ParseKeymapSource(keymap.source.String(), keymap.source.Length(),
			&keymap.data, &error)
		!= B_OK) {
		// This is the last fallback, with nothing behind it, so a text that does not parse ends
		// the process.
		fprintf(stderr, "built-in default keymap: %s\n", error.String());
		abort();
	}
	return keymap;
}

void
SetKeymapImporter(KeymapImporter importer)
{
	sImporter = importer;
}

SystemKeymap
CurrentSystemKeymap()
{
	BString error;
	SystemKeymap keymap = CurrentSystemKeymap(&error);
	if (error.Length() > 0)
		fprintf(stderr,
			"%s: warning: %s: %s; using the built-in default keymap\n",
			program_invocation_short_name,
			EscapedText(KeymapStore().Path()).String(),
			EscapedText(error).String());
	return keymap;
}

SystemKeymap
CurrentSystemKeymap(BString* storeError)
{
	KeymapStore store;
	StoredKeymap stored;
	SystemKeymap keymap;
	BString error;
	status_t status = store.Read(&stored, &error);
	if (status == B_ENTRY_NOT_FOUND) {
		keymap = KeymapWithoutStore();
		keymap.storeDigest = stored.digest;
		return keymap;
	}
	keymap.source = stored.text;
	keymap.baseName = stored.hasBase ? stored.base.name : BString();
	keymap.storeDigest = stored.digest;
	if (status == B_OK
		&& ParseKeymapSource(keymap.source.String(), keymap.source.Length(),
			   &keymap.data, &error)
			== B_OK)
		return keymap;
	*storeError = error;
	keymap = BuiltInKeymap();
	keymap.storeDigest = stored.digest;
	return keymap;
}

KeyboardBase
CurrentBase()
{
	KeymapStore store;
	StoredKeymap stored;
	BString error;
	if (store.Read(&stored, &error) == B_OK && stored.hasBase)
		return stored.base;
	KeyboardBase base;
	if (sImporter != nullptr && sImporter(&base))
		return base;
	const SystemKeymap builtIn = BuiltInKeymap();
	base.name = builtIn.baseName;
	base.data = builtIn.data;
	return base;
}

BString
SourceWithBaseLine(const SystemKeymap& keymap)
{
	return keymap.baseName.Length() > 0
		? WithBaseLine(keymap.source, keymap.baseName)
		: keymap.source;
}

} // namespace BPrivate
