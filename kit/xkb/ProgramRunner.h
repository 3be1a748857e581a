// Running the helper programs of the display step (xkbcomp, setxkbmap): found
// only through absolute PATH entries or beside our own binary, started
// without a shell in a working folder of our own, and waited for with a
// bound.
#ifndef _PROGRAM_RUNNER_H
#define _PROGRAM_RUNNER_H

#include <String.h>

namespace BPrivate {

struct ProgramRun {
	int exitStatus = -1;	// the exit status; -1 when it was killed
	BString output;			// standard output and standard error together
};

// The program's full path: beside our own binary, else the first absolute
// entry of PATH that has it. An empty, "." or relative entry never counts,
// so a file planted in the caller's folder is never run. Empty when none.
BString FindProgram(const char* name);

// Runs `name` with `arguments` (argv[0] is supplied; null-terminated),
// `input` on its standard input, in the folder "/" (a planted ./rules in the
// caller's folder changes nothing), and waits for it at most `timeoutMs`;
// a program still running then is killed. B_OK when it ran to its end
// (whatever its status); otherwise B_ERROR with *error saying why.
status_t RunProgram(const char* name, const char* const* arguments,
	const BString& input, int32 timeoutMs, ProgramRun* run, BString* error);

// Kills the program that RunProgram is waiting for, if any; safe in a
// signal handler (a deadline that ends the whole process).
void KillRunningProgram();

}	// namespace BPrivate

#endif
