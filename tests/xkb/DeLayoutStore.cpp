/*
 * Compiles de and stores it as both the text and its base, then feeds variants of that layout to
 * the keymap command.
 */
#include "DeLayoutStore.h"

#include <KeyCodes.h>
#include <KeymapStore.h>
#include <KeymapWriter.h>

#include "KeymapFixtures.h"

using namespace BPrivate;

void
DeLayoutStore::SetUp()
{
	BString error;
	ASSERT_EQ(fDe.Compile({"evdev", "pc105", "de", "", ""}, &error), B_OK)
		<< error.String();
	StoredKeymap stored{.text = WriteKeymapSource(fDe.Base().data),
		.hasBase = true,
		.base = fDe.Base()};
	ASSERT_EQ(KeymapStore().Replace(stored, &error), B_OK) << error.String();
}

KeymapRun
DeLayoutStore::LoadWithKeyA(const char* utf8)
{
	// Changes a copy, so fDe stays as compiled for further loads.
	KeymapData data = fDe.Base().data;
	if (utf8 != nullptr)
		data.tables[kNormalTable - 1][kKeyA] = Entry(utf8);
	BString text = WriteKeymapSource(data);
	return RunKeymap(
		{"-l"}, std::string(text.String(), text.Length()), {"DISPLAY="});
}
