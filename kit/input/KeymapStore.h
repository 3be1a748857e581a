// The per-user file that holds the system keymap as the source text it was
// last loaded from: $XDG_CONFIG_HOME/zorvel/system.keymap
// (~/.config/zorvel/system.keymap when XDG_CONFIG_HOME is unset or relative).
#ifndef _KEYMAP_STORE_H
#define _KEYMAP_STORE_H

#include <String.h>

namespace BPrivate {

class KeymapStore {
public:
	// The user's store, found from the environment.
	KeymapStore();
	// A store in `folder` (tests, tools that work on another folder).
	explicit KeymapStore(const BString& folder);

	const BString& Path() const { return fPath; }

	// Reads the stored text. B_ENTRY_NOT_FOUND when there is no store;
	// B_ERROR with *error set when it cannot be read or is over
	// kKeymapSourceMaxBytes.
	status_t Read(BString* text, BString* error) const;

	// Makes `text` the store, all or nothing: a fresh temporary file in the
	// store's folder is written and fsync'ed, renamed over the store, and the
	// folder is fsync'ed, all under an flock on system.keymap.lock in the
	// same folder so that two writers replace the store one after the other.
	// Readers need no lock: they see the old file or the new one. On failure
	// *error is "cannot write <path>: <reason>" and the store is unchanged,
	// unless only the last step, the fsync of the folder, failed.
	// Test-only: with ZORVEL_KEYMAP_TEST_CRASH=after-temp in the environment
	// the process kills itself with SIGKILL right before the rename.
	status_t Replace(const BString& text, BString* error) const;

private:
	int WriteReplacing(const BString& text) const;

	BString fFolder;
	BString fPath;
};

}	// namespace BPrivate

#endif
