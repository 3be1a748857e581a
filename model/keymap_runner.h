// Runs the `keymap` command with one option, without a shell: its standard
// input or output on a descriptor the caller opened (-1 keeps the
// program's own), its standard error captured for the failure reason. A
// `storeDigest` makes a load refuse a store that is no longer the one the
// caller read (it goes through the environment, the arguments stay).
#ifndef ZORVEL_MODEL_KEYMAP_RUNNER_H
#define ZORVEL_MODEL_KEYMAP_RUNNER_H

#include "model/keymap_commands.h"

KeymapStatus RunKeymapCommand(const char* option, int input, int output,
	const BString& storeDigest = BString());

// Test only: looks for the command in `folder` instead of beside the
// program's own binary (PATH is still searched after it); nullptr undoes it.
void SetKeymapFolderForTesting(const char* folder);

#endif
