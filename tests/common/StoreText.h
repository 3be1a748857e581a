// The keymap store of the test's own XDG_CONFIG_HOME as the suites check it.
#ifndef _STORE_TEXT_H
#define _STORE_TEXT_H

#include <string>

#include <KeymapStore.h>

// The keymap text the store holds, without the base it records; empty when
// it cannot be read.
inline std::string
StoreText()
{
	BPrivate::StoredKeymap stored;
	BString error;
	if (BPrivate::KeymapStore().Read(&stored, &error) != B_OK)
		return "";
	return std::string(stored.text.String(), stored.text.Length());
}

// The name of the base the store records; empty when it records none.
inline std::string
StoreBaseName()
{
	BPrivate::StoredKeymap stored;
	BString error;
	if (BPrivate::KeymapStore().Read(&stored, &error) != B_OK
		|| !stored.hasBase)
		return "";
	return stored.base.name.String();
}

#endif
