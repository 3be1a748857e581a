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

// One change of the option's files: what goes in place and what it
// replaces, so that the change can be put back.
struct XkbOptionChange {
	struct File {
		const char* path; // in the XKB folder
		BString text;
		bool existed = false;
		BString old; // what was there when it existed
	};
	File files[5];
	int32 count = 0;
	bool ownRules = false;
	bool same = true; // every file already holds its text
};

class XkbOptionFiles {
public:
	// $XDG_CONFIG_HOME/xkb (~/.config/xkb).
	XkbOptionFiles();
	explicit XkbOptionFiles(const BString& folder);

	const BString& Folder() const { return fFolder; }

	// Composes the files for `result` made against `base` (with no change,
	// empty sections: the option then changes nothing) and checks them in a
	// private staging folder: a keymap of the base's rules names with the
	// option must compile there. A rules/evdev or evdev.xml that is not
	// ours is left out. Nothing in the folder changes. B_OK, or B_ERROR
	// with *error.
	[[nodiscard]] status_t Prepare(const KeyboardBase& base,
		const KeymapData& result, XkbOptionChange* change,
		BString* error) const;
	// Puts the prepared files in place, each by a rename; when one cannot
	// be, those already in place are put back and B_ERROR comes with
	// *error. *notice is a line for the user, or empty: the include line to
	// add to a rules/evdev of the user's own, or, once for good under
	// Wayland, that the option must be enabled.
	[[nodiscard]] status_t Install(
		const XkbOptionChange& change, BString* notice, BString* error) const;
	// Puts back what Install() replaced; B_ERROR when a file could not be.
	[[nodiscard]] status_t Undo(const XkbOptionChange& change) const;

private:
	bool IsOurs(const char* relativePath) const;
	[[nodiscard]] status_t Compose(const KeyboardBase& base,
		const KeymapData& result, BString* symbols, BString* types,
		BString* error) const;
	[[nodiscard]] status_t Check(const KeyboardBase& base,
		const BString& symbols, const BString& types, BString* error) const;
	[[nodiscard]] int UndoFirst(
		const XkbOptionChange& change, int32 count) const;
	BString Notice(const XkbOptionChange& change) const;

	BString fFolder;
};

} // namespace BPrivate

#endif
