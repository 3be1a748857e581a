// A process that an end-to-end test starts: its standard output and error go
// to files that the test can read while it runs, and it is stopped by its
// process id (SIGTERM, then SIGKILL, and waitpid) when the object goes away.
// It also dies with the test process (PR_SET_PDEATHSIG), so a crashed test
// leaves no Xvfb behind.
#ifndef _CHILD_PROCESS_H
#define _CHILD_PROCESS_H

#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <vector>

#include "common/Files.h"

namespace e2e {

// The test process's own environment, as "NAME=value" entries: what a child
// gets that should see everything the test sees.
std::vector<std::string> OwnEnvironment();

class ChildProcess {
public:
	// Runs argv[0] (looked up on the PATH of `environment`; throws when it
	// is not there) with `environment` ("NAME=value" entries: the whole
	// environment), output into `logPrefix`.out and `logPrefix`.err.
	// Standard input reads `inputPath` ("" for /dev/null); `inheritFd`,
	// when not -1, is handed to the child as descriptor 3; `beforeExec`,
	// when given, runs in the child right before its exec (system calls
	// only).
	ChildProcess(const std::vector<std::string>& argv,
		const std::vector<std::string>& environment,
		const std::string& logPrefix, const std::string& inputPath = "",
		int inheritFd = -1, void (*beforeExec)() = nullptr);
	~ChildProcess();

	ChildProcess(const ChildProcess&) = delete;
	ChildProcess& operator=(const ChildProcess&) = delete;

	pid_t Pid() const { return fPid; }
	const std::string& Name() const { return fName; }

	// Waits up to `timeoutMs` for the process to end: its exit status, or
	// -1 when it is still running or was ended by a signal.
	int Wait(int timeoutMs = 10000);
	// Whether it has ended by now (it is reaped then).
	bool Exited() { return Reap(WNOHANG); }
	// SIGTERM, up to two seconds, then SIGKILL; reaps it.
	void Stop();

	// What it wrote so far.
	std::string Output() const;
	std::string Errors() const;
	// Waits until its standard output (error) holds `text`; false on
	// timeout. Checks every 0.2 ms, so that benchmarks can time it.
	bool WaitForOutput(const std::string& text, int timeoutMs = 5000) const;
	bool WaitForErrors(const std::string& text, int timeoutMs = 5000) const;

private:
	static bool WaitForText(
		const std::string& path, const std::string& text, int timeoutMs);
	bool Reap(int options);

	std::string fName;
	std::string fOutPath;
	std::string fErrPath;
	pid_t fPid;
	bool fExited;
	int fStatus;
};

// Sleeps `ms` milliseconds.
void SleepMs(int ms);

} // namespace e2e

#endif
