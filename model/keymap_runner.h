// Runs the `keymap` command with one option, without a shell: its standard
// input or output on a descriptor the caller opened (-1 keeps the
// program's own), its standard error captured for the failure reason. A
// `storeDigest` makes a load refuse a store that is no longer the one the
// caller read (it goes through the environment, the arguments stay; with
// kStoreDigestInInput there, the digest comes as the first line of the
// input that Send() hands over).
#ifndef ZORVEL_MODEL_KEYMAP_RUNNER_H
#define ZORVEL_MODEL_KEYMAP_RUNNER_H

#include <ProgramRunner.h>

#include "model/keymap_commands.h"

// One run of the command, started by the constructor and waited for
// (bounded) by Wait, so that the caller can do other work meanwhile. The
// descriptors are only needed until the constructor returns.
class KeymapRun {
public:
	KeymapRun(const char* option, int input, int output,
		const BString& storeDigest = BString());
	// A run that never started, for a step before it that failed.
	explicit KeymapRun(const KeymapStatus& failure);
	// Waits for a command that was not waited for, leaving no zombie.
	~KeymapRun();

	KeymapRun(const KeymapRun&) = delete;
	KeymapRun& operator=(const KeymapRun&) = delete;

	// Whether it was started and is not waited for yet.
	bool IsRunning() const { return fStarted; }
	// For a run started on kProgramLaterInput: hands the command its whole
	// input; when that fails, the command's outcome (it has ended).
	[[nodiscard]] KeymapStatus Send(const BString& input);
	// Kills a command that is not to run after all.
	void Stop();
	// The outcome, the same again on later calls.
	KeymapStatus Wait();

private:
	const char* fOption;
	BPrivate::RunningProgram fCommand;
	bool fStarted;
	KeymapStatus fOutcome;
};

// Test only: looks for the command in `folder` instead of beside the
// program's own binary (PATH is still searched after it); nullptr undoes it.
void SetKeymapFolderForTesting(const char* folder);

#endif
