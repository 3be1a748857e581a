// The user's changes as the XKB option zorvel:changes in the user's XKB
// folder ($XDG_CONFIG_HOME/xkb), which libxkbcommon reads: so Wayland
// compositors, which compile their keyboard with it, can put the changes on
// top of the user's own layouts and options once the option is enabled.
//   rules/zorvel          the option: the symbols and types named below
//   rules/evdev           the system's rules, then rules/zorvel
//   rules/evdev.xml       the option's name, for settings panels
//   symbols/zorvel-<hex>  the changed keys ("changes"), every group of
//                         each (the first changed, the others the base's)
//   types/zorvel-<hex>    their types: each key's own widened by the
//                         tables it changes
//   .zorvel-unsynced      the boot they were last written in (Install())
// The changed keys are written against the base they were made for, so
// the option types as meant on that layout. The symbols and types files are
// named by a digest of what they hold and written before rules/zorvel names
// them, and the old ones go only after it no longer does: killed at any
// step, the folder compiles to the old option or to the new one.
#ifndef _XKB_OPTION_FILES_H
#define _XKB_OPTION_FILES_H

#include <KeyboardBase.h>
#include <String.h>

namespace BPrivate {

// One change of the option's files: what goes in place and what it
// replaces, so that the change can be put back.
struct XkbOptionChange {
	struct File {
		BString path; // in the XKB folder
		BString text;
		bool existed = false;
		BString old; // what was there when it existed
	};
	File files[5];
	int32 count = 0;
	bool ownRules = false;
	bool same = true; // every file already holds its text
	BString name; // of the symbols and types files: "zorvel-<hex>"
};

class XkbOptionFiles {
public:
	// $XDG_CONFIG_HOME/xkb (~/.config/xkb).
	XkbOptionFiles();
	explicit XkbOptionFiles(const BString& folder);

	const BString& Folder() const { return fFolder; }

	// Composes the files for `result` made against `base` (with no change,
	// empty sections: the option then changes nothing). A rules/evdev or
	// evdev.xml is ours only when it holds exactly what we write; another
	// is left out. Nothing in the folder changes. B_OK, or B_ERROR with
	// *error.
	[[nodiscard]] status_t Prepare(const KeyboardBase& base,
		const KeymapData& result, XkbOptionChange* change,
		BString* error) const;
	// Puts the prepared files in place, each by a rename, then removes the
	// symbols and types that rules/zorvel no longer names and what killed
	// loads left behind; when a file cannot be put in place, those already
	// in place are put back and B_ERROR comes with *error. *notice is a
	// line for the user, or empty: the include line to add to a rules/evdev
	// of the user's own, or, once for good under Wayland, that the option
	// must be enabled. The files are made from the store, so they are not
	// synced one by one: a mark in the folder names the boot they were
	// written in (on the disk before they are), and a run after a crash
	// makes them again (UnsyncedFromAnEarlierBoot()).
	[[nodiscard]] status_t Install(
		const XkbOptionChange& change, BString* notice, BString* error) const;
	// Whether files were written without syncing in an earlier boot: the
	// machine may have gone down before they reached the disk.
	bool UnsyncedFromAnEarlierBoot() const;

private:
	bool IsOurs(const char* relativePath, const BString& ourText) const;
	[[nodiscard]] status_t Compose(const KeyboardBase& base,
		const KeymapData& result, BString* symbols, BString* types,
		BString* error) const;
	bool NoteUnsynced() const;
	[[nodiscard]] int Write(
		const BString& path, const BString& text, bool synced) const;
	[[nodiscard]] int UndoFirst(
		const XkbOptionChange& change, int32 count, bool synced) const;
	void Sweep(const BString& name) const;
	BString Notice(const XkbOptionChange& change) const;

	BString fFolder;
};

} // namespace BPrivate

#endif
