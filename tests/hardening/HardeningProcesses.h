// Programs that the hardening suites run beside themselves: the build's own
// binaries, started without a shell and waited for, their output kept.
#ifndef ZORVEL_TESTS_HARDENING_HARDENING_PROCESSES_H
#define ZORVEL_TESTS_HARDENING_HARDENING_PROCESSES_H

#include <sys/types.h>

#include <string>
#include <vector>

#include "common/StoreText.h"

// $ZORVEL_BUILD_DIR/bin/<name>.
std::string BuiltProgram(const char* name);

// The store file of this test process's private XDG_CONFIG_HOME.
std::string StorePath();

// How a program ended: its exit status (-1 when a signal ended it) and what
// it wrote on standard output.
struct Finished {
	int status = -1;
	std::string output;
};

// A running program, its standard output on a pipe; waited for when dropped.
class Spawned {
public:
	Spawned(pid_t pid, int output);
	Spawned(Spawned&& other) noexcept;
	Spawned(const Spawned&) = delete;
	Spawned& operator=(const Spawned&) = delete;
	~Spawned();

	pid_t Pid() const { return fPid; }
	// Reads its output to the end and waits for it.
	Finished Finish();

private:
	pid_t fPid;
	int fOutput;
};

// Starts argv[0] (a path) with this process's environment; a failed start
// fails the test (and finishes with status -1).
Spawned Spawn(const std::vector<std::string>& argv);

// Runs it to its end.
Finished RunToEnd(const std::vector<std::string>& argv);

#endif
