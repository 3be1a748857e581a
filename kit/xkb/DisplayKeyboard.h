// The keyboard of the X display that DISPLAY names, as the system keymap
// sees it: the keymap command applies each loaded keymap to it, and while
// there is no store the system keymap is read from it.
#ifndef _DISPLAY_KEYBOARD_H
#define _DISPLAY_KEYBOARD_H

#include <KeymapData.h>
#include <String.h>

namespace BPrivate {

class DisplayKeyboard {
public:
	// The display that DISPLAY names; none when it is unset or empty.
	DisplayKeyboard();
	explicit DisplayKeyboard(const char* displayName);

	bool HasDisplay() const { return fName.Length() > 0; }
	const BString& Name() const { return fName; }

	// Makes the keymap the display's keyboard, for the programs already
	// running on it too. On failure (no such display, no XKEYBOARD, xkbcomp
	// refused) the display keeps its old keyboard and *error says why in one
	// line. B_NO_INIT without a display.
	status_t Apply(const KeymapData& data, BString* error) const;

	// Reads the display's current layout (ReadXkbKeymap). B_NO_INIT without
	// a display, B_ERROR with *error when it cannot be read.
	status_t Import(KeymapData* data, BString* error) const;

	// Makes Import the system keymap's importer (SetKeymapImporter): with no
	// store, get_key_map and `keymap -d` then give the display's layout.
	// Call once at start-up, before other threads run.
	static void InstallAsImporter();

private:
	status_t CheckName(BString* error) const;
	status_t ServerKeyboard(int32* typeCount, uint32* minimumKeycode,
		BString* error) const;

	BString fName;
};

}	// namespace BPrivate

#endif
