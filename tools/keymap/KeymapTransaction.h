// One change of the system keymap by the keymap command, all or nothing:
// under the store's lock it reads the store and the desktop's current
// layout (the base), and commits a new keymap to the display first, to the
// store next and to the XKB option's files last, putting back the steps
// before one that fails. An intent record (ChangeIntent) is there from
// before the display step until after the last, so that a change cut short
// is found by the next Begin(), which first brings the display and the
// option in step with the store.
#ifndef _KEYMAP_TRANSACTION_H
#define _KEYMAP_TRANSACTION_H

#include <DesktopLayout.h>
#include <DisplayKeyboard.h>
#include <KeymapStore.h>
#include <XkbKeyUpdater.h>

#include "ChangeIntent.h"

class KeymapTransaction {
public:
	KeymapTransaction();
	~KeymapTransaction();
	KeymapTransaction(const KeymapTransaction&) = delete;
	KeymapTransaction& operator=(const KeymapTransaction&) = delete;

	// Takes the lock, reads the store and the display's layout (with
	// `trustRecorded` the recorded base stands for it while the rules names
	// are the same, so nothing is compiled), and completes or undoes a
	// change that was cut short, saying so in one line. Returns an exit
	// status: 0, or 1 (the lock, the recovery) or 2 (the display) after one
	// line on stderr. A store that cannot be read counts as none but for
	// StoreStatus().
	[[nodiscard]] int Begin(bool trustRecorded);

	bool HasDisplay() const { return fKeyboard.HasDisplay(); }
	const BPrivate::StoredKeymap& Stored() const { return fStored; }
	// B_OK, B_ENTRY_NOT_FOUND, or B_ERROR with StoreError() saying why.
	status_t StoreStatus() const { return fStoreStatus; }
	const BString& StoreError() const { return fStoreError; }
	const BString& StorePath() const { return fStore.Path(); }
	// What the store was when Begin() read it (StoreDigest).
	const BString& StoreDigest() const { return fStored.digest; }
	// The desktop's layout now, and the base the store was made against
	// (the current one for a store of the text alone, or none).
	const BPrivate::KeyboardBase& CurrentBase() const { return fCurrent; }
	const BPrivate::KeyboardBase& RecordedBase() const;
	// The base that a text names: the current or the recorded one, or one
	// compiled from its rules names. False when it is none of these.
	[[nodiscard]] bool NamedBase(
		const BString& name, BPrivate::KeyboardBase* base) const;

	// Makes `result` (a keymap on the current base) the display's keyboard,
	// then, when `storeText` is given, the store's text with the current
	// base recorded, then the XKB option zorvel:changes (XkbOptionFiles),
	// all or nothing. Returns the exit status, after one line on stderr on
	// failure; nothing has changed then, unless the line says the display
	// may still hold the change (status 2).
	[[nodiscard]] int Commit(
		const BPrivate::KeymapData& result, const BString* storeText);

	// The store's keymap with its changes moved onto the current base.
	[[nodiscard]] status_t StoreOnCurrentBase(
		BPrivate::KeymapData* result, BString* error) const;

private:
	[[nodiscard]] int Recover();
	[[nodiscard]] int Ended(int status, bool inStep);
	[[nodiscard]] int ApplyToDisplay(const BPrivate::KeymapData& result);
	int DisplayOutOfStep(const BString& error) const;
	[[nodiscard]] int KeepUnreadableStoreAside();
	[[nodiscard]] int ReplaceStore(const BString& text, BString* error);
	[[nodiscard]] int OptionFailed(const BString& error, bool putBack) const;
	[[nodiscard]] bool PutDisplayBack();
	[[nodiscard]] bool PutStoreBack();
	[[nodiscard]] bool ReturnAside();

	BPrivate::KeymapStore fStore;
	BPrivate::DisplayKeyboard fKeyboard;
	BPrivate::DesktopLayout fLayout;
	BPrivate::XkbKeysBefore fDisplayBefore;
	BPrivate::StoredKeymap fStored;
	status_t fStoreStatus = B_ENTRY_NOT_FOUND;
	BString fStoreError;
	BPrivate::KeyboardBase fCurrent;
	BString fAside; // where an unreadable store was kept aside
	ChangeIntent fIntent{fStore};
	bool fInterrupted = false; // a change was cut short, not yet recovered
	// The option's files were written in an earlier boot without syncing.
	bool fOptionUnsure = false;
	int fLock = -1;
};

#endif
