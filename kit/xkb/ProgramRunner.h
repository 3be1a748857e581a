// Running the helper programs of the display step (xkbcomp, setxkbmap): found
// only through absolute PATH entries or beside our own binary, started
// without a shell in a working folder of our own, and waited for with a
// bound.
#ifndef _PROGRAM_RUNNER_H
#define _PROGRAM_RUNNER_H

#include <sys/types.h>

#include <String.h>

namespace BPrivate {

struct ProgramRun {
	int exitStatus = -1; // the exit status; -1 when it was killed
	BString output; // standard output and standard error together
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

// The same, expecting exit status 0: *output (when given) is what it wrote;
// otherwise B_ERROR with *error "<name>: <its first line of output>".
status_t RunToSuccess(const char* name, const char* const* arguments,
	const BString& input, BString* output, BString* error);

// How long the display step waits for one of its programs.
const int32 kDisplayProgramTimeoutMs = 5000;

// The same in two steps, so that other work can go on while it runs; a
// program not finished is killed with the object.
class RunningProgram {
public:
	RunningProgram() = default;
	~RunningProgram();
	RunningProgram(const RunningProgram&) = delete;
	RunningProgram& operator=(const RunningProgram&) = delete;

	status_t Start(const char* name, const char* const* arguments,
		const BString& input, int32 timeoutMs, BString* error);
	status_t Finish(ProgramRun* run, BString* error);
	// Finish() expecting exit status 0, as RunToSuccess().
	status_t FinishWithSuccess(BString* output, BString* error);

private:
	BString fName;
	pid_t fPid = -1;
	int fOutput = -1;
	int32 fTimeoutMs = 0;
	int64 fDeadline = 0;
};

// Kills the program that RunProgram is waiting for, if any; safe in a
// signal handler (a deadline that ends the whole process).
void KillRunningProgram();

} // namespace BPrivate

#endif
