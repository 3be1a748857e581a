// The keymap command lines that save, restore and load the system keymap:
//   BackupKeymap    rm -f /tmp/ZorvelBackupKeymap.txt
//                   keymap -d > /tmp/ZorvelBackupKeymap.txt
//   RestoreKeymap   keymap -l < /tmp/ZorvelBackupKeymap.txt
//   LoadKeymapFile, StartLoadKeymap, StartEditedLoad
//                   keymap -l < /tmp/ZorvelKeymap.txt
//   StartImportDesktopLayout  keymap --import
// run without a shell, on files this program opened itself. Each waits until
// the command has ended; the backup can be started earlier, so that it runs
// while the program builds its window, and the Start... ones leave the
// wait to the caller (KeymapLoad), so that the history is read while the
// command runs.
#ifndef ZORVEL_MODEL_KEYMAP_COMMANDS_H
#define ZORVEL_MODEL_KEYMAP_COMMANDS_H

#include <functional>

#include <String.h>

#include "model/keymap_file.h"

struct KeymapStatus {
	bool ok;
	BString reason; // one line for an alert when !ok
};

class BKeymap;
class KeymapLoad;

// Starts the backup without waiting for it; does nothing when one is
// started already.
void StartKeymapBackup();
// Waits (bounded) for the backup StartKeymapBackup began, or takes it whole
// when none was started.
KeymapStatus BackupKeymap();
// Loads the backup only when it is a regular file of this user that nobody
// else can write.
KeymapStatus RestoreKeymap();
KeymapLoad StartRestoreKeymap();
// Makes the desktop's layout the system keymap, dropping every change; a
// store that cannot be read is left as it is.
KeymapLoad StartImportDesktopLayout();
// Loads the file just written through its own descriptor; a file that was
// not written gives back its reason and runs nothing.
KeymapStatus LoadKeymapFile(const KeymapFile& file);
// A change of the program's: writes the snapshot's file and loads its
// text. The command is started first, so that its own start runs while the
// file is written and the store is checked; it gets the text only when
// both are done, and is stopped before it has read anything when either
// fails.
KeymapLoad StartLoadKeymap(const BKeymap& keymap);
// The same for a snapshot that `edited` takes and changes: the command is
// the spare started ahead when there is one, else started before the
// snapshot, so that the snapshot is read and changed while it starts.
KeymapLoad StartEditedLoad(const std::function<BKeymap()>& edited);

// A window that can change keys holds a spare load while it is open: the
// command started ahead, waiting for the next change's input (at most
// kStoreDigestInputWaitMs; an older spare is replaced by a fresh run).
// The spare of the last window that lets go is killed before its input
// ends, so it has done nothing.
void HoldSpareLoad();
void ReleaseSpareLoad();
// Starts the next spare after a change, when a window holds one and none
// waits.
void StartSpareLoad();

#endif
