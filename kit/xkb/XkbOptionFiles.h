// The user's changes as the XKB option zorvel:changes in the user's XKB
// folder ($XDG_CONFIG_HOME/xkb), which libxkbcommon reads: so Wayland
// compositors, which compile their keyboard with it, can put the changes on
// top of the user's own layouts and options once the option is enabled.
//   rules/zorvel     the option (its symbols and types)
//   rules/evdev      the system's rules, then rules/zorvel
//   rules/evdev.xml  the option's name, for settings panels
//   symbols/zorvel   the changed keys ("changes"), as the X overlay has them
//   types/zorvel     our key types
// The changed keys are written against the base they were made for, so
// the option types as meant on that layout.
#ifndef _XKB_OPTION_FILES_H
#define _XKB_OPTION_FILES_H

#include <KeyboardBase.h>
#include <String.h>

namespace BPrivate {

class XkbOptionFiles {
public:
	// $XDG_CONFIG_HOME/xkb (~/.config/xkb).
	XkbOptionFiles();
	explicit XkbOptionFiles(const BString& folder);

	const BString& Folder() const { return fFolder; }

	// Writes the files for `result` made against `base` (with no change,
	// empty sections: the option then changes nothing). They are composed
	// in a staging folder and replace the old ones only after a keymap of
	// the base's rules names with the option compiles there. A rules/evdev
	// or evdev.xml that is not ours is left alone. *notice is a line for
	// the user, or empty: the include line to add to a rules/evdev of the
	// user's own, or, once for good under Wayland, that the option must be
	// enabled. B_OK, or B_ERROR with *error (nothing replaced).
	status_t Write(const KeyboardBase& base, const KeymapData& result,
		BString* notice, BString* error) const;

private:
	bool IsOurs(const char* relativePath) const;
	status_t Compose(const KeyboardBase& base, const KeymapData& result,
		BString* symbols, BString* types, BString* error) const;
	status_t Check(const KeyboardBase& base, const BString& symbols,
		const BString& types, BString* error) const;

	BString fFolder;
};

} // namespace BPrivate

#endif
