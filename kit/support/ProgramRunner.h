// Running the programs we start (keymap, xkbcomp, setxkbmap): found only
// through absolute PATH entries or beside our own binary, started without a
// shell in the folder "/", with the default signal mask and dispositions
// and none of our descriptors but the three standard ones the caller gives,
// and waited for with a bound.
#ifndef _PROGRAM_RUNNER_H
#define _PROGRAM_RUNNER_H

#include <sys/types.h>

#include <String.h>

namespace BPrivate {

struct ProgramRun {
	int exitStatus = -1; // the exit status; -1 when a signal ended it
	int signal = 0; // the signal that ended it, or 0
	BString output; // what it wrote to the captured descriptors
};

// A standard descriptor of the child: one of the caller's, or one of these.
enum {
	kProgramOwnDescriptor = -1, // the caller's own of the same number
	kProgramCapture = -2, // read back by Finish(); output and errors share it
	// Standard input only: what SendInput() sends later, so that the
	// program starts while its input is being made.
	kProgramLaterInput = -3
};

// How long a helper program may take (the display step's programs).
const int32 kDisplayProgramTimeoutMs = 5000;

struct ProgramSetup {
	// Sent to the child's standard input, when given; otherwise its
	// standard input is `inputDescriptor`.
	const BString* input = nullptr;
	int inputDescriptor = kProgramOwnDescriptor;
	int outputDescriptor = kProgramCapture;
	int errorDescriptor = kProgramCapture;
	// The child's environment; ours when null.
	char* const* environment = nullptr;
	// Looked in instead of our own binary's folder (tests); PATH after it.
	const char* ownFolder = nullptr;
	int32 timeoutMs = kDisplayProgramTimeoutMs;
};

// The program's full path: beside our own binary (or in `ownFolder`), else
// the first absolute entry of PATH that has it. An empty, "." or relative
// entry never counts, so a file planted in the caller's folder is never
// run. Empty when none.
BString FindProgram(const char* name, const char* ownFolder = nullptr);

// One run in two steps, so that other work can go on while it runs; a
// program not finished is killed with the object.
class RunningProgram {
public:
	RunningProgram() = default;
	~RunningProgram();
	RunningProgram(const RunningProgram&) = delete;
	RunningProgram& operator=(const RunningProgram&) = delete;

	// B_OK once it runs; B_ENTRY_NOT_FOUND when there is no such program,
	// B_ERROR when it cannot be started (StartError() says why). *error
	// says it in one line either way.
	[[nodiscard]] status_t Start(const char* name, const char* const* arguments,
		const ProgramSetup& setup, BString* error);
	// The same with its standard input and a bound alone.
	[[nodiscard]] status_t Start(const char* name, const char* const* arguments,
		const BString& input, int32 timeoutMs, BString* error);
	int StartError() const { return fStartError; }

	// Waits until it ends or its time is up (then it is killed): B_OK when
	// it ran to its end, whatever its status; B_TIMED_OUT, or B_ERROR when
	// it could not be waited for, with *error saying why.
	[[nodiscard]] status_t Finish(ProgramRun* run, BString* error);
	// Finish() expecting exit status 0: *output (when given) is what it
	// wrote; otherwise B_ERROR with *error "<name>: <its first line>".
	[[nodiscard]] status_t FinishWithSuccess(BString* output, BString* error);
	// For kProgramLaterInput: sends the whole input and ends it, within the
	// program's bound, which Finish() then counts from here. B_ERROR with *error when it could not be sent whole;
	// a program that was still reading is killed then, before its input
	// ends.
	[[nodiscard]] status_t SendInput(const BString& input, BString* error);
	// Kills the program and waits for it to be gone.
	void Stop();

private:
	status_t StartFailed(int systemError, BString* error);

	void EndInput();

	BString fName;
	pid_t fPid = -1;
	int fInput = -1; // the socket SendInput() fills
	int fOutput = -1;
	int fStartError = 0;
	int32 fTimeoutMs = 0;
	int64 fDeadline = 0;
};

// Runs `name` with `arguments` (argv[0] is supplied; null-terminated),
// `input` on its standard input, its output and errors captured, waiting at
// most `timeoutMs`. B_OK when it ran to its end (whatever its status).
[[nodiscard]] status_t RunProgram(const char* name,
	const char* const* arguments, const BString& input, int32 timeoutMs,
	ProgramRun* run, BString* error);

// The same within kDisplayProgramTimeoutMs, expecting exit status 0, as
// RunningProgram::FinishWithSuccess().
[[nodiscard]] status_t RunToSuccess(const char* name,
	const char* const* arguments, const BString& input, BString* output,
	BString* error);

// The first line of a program's output, without leading blanks.
BString FirstLine(const BString& output);

// Kills the program that was started last and is still waited for, if
// any; safe in a signal handler (a deadline that ends the whole process).
void KillRunningProgram();

} // namespace BPrivate

#endif
