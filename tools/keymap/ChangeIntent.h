// The record that a change of the system keymap is under way, beside the
// store (system.keymap.intent): written before the display step and removed
// once the store and the XKB option's files are written too. A change cut
// short at any step (the command killed) leaves it, and the next `keymap`
// run or watcher brings the display and the option in step with the store
// again. The store's rename is the one step that decides: before it the
// change is undone, after it completed. The record is not synced: a
// machine that goes down takes the display's keyboard with it, and the
// option's files have a mark of their own for that (XkbOptionFiles).
#ifndef _CHANGE_INTENT_H
#define _CHANGE_INTENT_H

#include <KeymapStore.h>

class ChangeIntent {
public:
	explicit ChangeIntent(const BPrivate::KeymapStore& store);

	const BString& Path() const { return fPath; }
	// Whether a change was cut short (the record is there).
	bool Exists() const;
	// The digest of the store when the change that was cut short began;
	// empty when the record cannot be read.
	BString From() const;

	// Writes the record for a change of the store that reads `fromDigest`.
	// B_OK, or B_ERROR with *error.
	[[nodiscard]] status_t Begin(const BString& fromDigest, BString* error);
	// Removes the record: display, store and option are in step.
	void End();

private:
	BString fPath;
};

#endif
