// The per-user file that holds the system keymap: the source text it was
// last loaded from and the base it was loaded against, in
// $XDG_CONFIG_HOME/zorvel/system.keymap (~/.config/zorvel/system.keymap when
// XDG_CONFIG_HOME is unset or relative). A store written before bases were
// recorded holds the text alone.
#ifndef _KEYMAP_STORE_H
#define _KEYMAP_STORE_H

#include <String.h>

#include "KeyboardBase.h"

namespace BPrivate {

struct StoredKeymap {
	BString text; // as last loaded, without its base line
	bool hasBase = false; // false for a store of the text alone
	KeyboardBase base;
	BString file = BString(); // the whole file as read
	BString digest = BString(); // of the file as read (StoreDigest)
};

// A short digest of a store's bytes, "none" for no store and "unreadable"
// for one that could not be read: a change made on a snapshot of the store
// is refused once the store no longer is what the snapshot was made from.
BString StoreDigest(const BString* file, bool readable = true);

// The store's file name in its folder ("system.keymap"); its lock is the
// file of this name with ".lock" after it.
extern const char kStoreFileName[];

// The environment variable through which a program that made its change on
// a snapshot hands the command the digest of the store that it read.
extern const char kStoreDigestVariable[];
// Its value for a command started ahead of its input: the digest is then
// the first line of the command's standard input, which it waits for at
// most kStoreDigestInputWaitMs before it ends having done nothing.
extern const char kStoreDigestInInput[];
const int kStoreDigestInputWaitMs = 300000;

class KeymapStore {
public:
	// The user's store, found from the environment.
	KeymapStore();
	// A store in `folder` (tests, tools that work on another folder).
	explicit KeymapStore(const BString& folder);

	const BString& Path() const { return fPath; }
	const BString& Folder() const { return fFolder; }
	// Makes the store's folder (private to the user) where it is missing;
	// 0 or the errno.
	[[nodiscard]] int MakeFolder() const;

	// Reads the store. B_ENTRY_NOT_FOUND when there is no store; B_ERROR
	// with *error set when it cannot be read, is not a regular file, is too
	// big, or its recorded base is damaged. The text is not checked here.
	[[nodiscard]] status_t Read(StoredKeymap* stored, BString* error) const;
	// The digest Read() would give the store as it is now (StoreDigest),
	// without decoding it.
	BString Digest() const;

	// Makes `stored` the store, all or nothing: a fresh temporary file in
	// the store's folder is written and fsync'ed, renamed over the store, and
	// the folder is fsync'ed. Readers need no lock: they see the old file or
	// the new one. On failure
	// *error is "cannot write <path>: <reason>" and the store is unchanged,
	// unless only the last step, the fsync of the folder, failed.
	// Test builds only (TestHook.h): with ZORVEL_KEYMAP_TEST_CRASH=after-temp
	// in the environment the process kills itself with SIGKILL right before
	// the rename.
	// What killed writers left beside the store (ReplaceFile's temporaries
	// of a minute or more) is removed first.
	// The caller holds Lock() when others may write at the same time.
	[[nodiscard]] status_t Replace(
		const StoredKeymap& stored, BString* error) const;
	// A store of the text alone.
	[[nodiscard]] status_t Replace(const BString& text, BString* error) const;
	// Puts back the store as `old` was read (its file), or no store when
	// there was none.
	[[nodiscard]] status_t PutBack(
		const StoredKeymap& old, bool existed, BString* error) const;

	// Root writing into another user's folder (sudo keeping HOME) would
	// leave that user files and folders they cannot replace: true, with
	// *error the reason to give, when we run as root and the store's folder
	// (or the nearest one of it that exists) belongs to someone else.
	bool RefusesRoot(BString* error) const;

	// Takes the store's lock (an flock on system.keymap.lock), so that the
	// read, the display step and the write of one change are not mixed with
	// another's; waits at most 10 s for another load to let it go. Returns
	// the descriptor to close, or -1 with *error set.
	[[nodiscard]] int Lock(BString* error) const;

private:
	int ReadFile(BString* file, BString* digest) const;

	BString fFolder;
	BString fPath;
};

} // namespace BPrivate

#endif
