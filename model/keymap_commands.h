// The keymap command lines that save, restore and load the system keymap:
//   BackupKeymap    rm -f /tmp/ZorvelBackupKeymap.txt
//                   keymap -d > /tmp/ZorvelBackupKeymap.txt
//   RestoreKeymap   keymap -l < /tmp/ZorvelBackupKeymap.txt
//   LoadKeymapFile  keymap -l < /tmp/ZorvelKeymap.txt
// run without a shell, on files this program opened itself. Each waits until
// the command has ended.
#ifndef ZORVEL_MODEL_KEYMAP_COMMANDS_H
#define ZORVEL_MODEL_KEYMAP_COMMANDS_H

#include <String.h>

#include "model/keymap_file.h"

struct KeymapStatus {
	bool ok;
	BString reason; // one line for an alert when !ok
};

KeymapStatus BackupKeymap();
// Loads the backup only when it is a regular file of this user that nobody
// else can write.
KeymapStatus RestoreKeymap();
// Loads the file just written through its own descriptor; a file that was
// not written gives back its reason and runs nothing.
KeymapStatus LoadKeymapFile(const KeymapFile& file);

#endif
