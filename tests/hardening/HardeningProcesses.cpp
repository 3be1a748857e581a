/*
 * Runs a program with its standard output on a pipe and collects that output and the exit status.
 * Spawn hands the child's pid and the pipe's read end to a Spawned, whose Finish drains the pipe
 * and then reaps the child. Either field at -1 means nothing is left to release, so a second
 * Finish returns no output and status -1.
 */
#include "HardeningProcesses.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

std::string
BuiltProgram(const char* name)
{
	return std::string(getenv("ZORVEL_BUILD_DIR")) + "/bin/" + name;
}

std::string
StorePath()
{
	return std::string(getenv("XDG_CONFIG_HOME")) + "/zorvel/system.keymap";
}

Spawned::Spawned(pid_t pid, int output) :
	fPid(pid),
	fOutput(output)
{
}

Spawned::Spawned(Spawned&& other) noexcept :
	fPid(other.fPid),
	fOutput(other.fOutput)
{
	// Otherwise the moved-from object's destructor would also close the pipe and reap the child.
	other.fPid = -1;
	other.fOutput = -1;
}

Spawned::~Spawned()
{
	if (fPid > 0 || fOutput >= 0)
		Finish();
}

Finished
Spawned::Finish()
{
	Finished finished;
	char buffer[4096];
	ssize_t got;
	// Reading comes before waitpid, since a child blocked on a full pipe would never exit.
	while (fOutput >= 0
		&& ((got = read(fOutput, buffer, sizeof(buffer))) > 0
			|| (got < 0 && errno == EINTR))) {
		if (got > 0)
			finished.output.append(buffer, got);
	}
	if (fOutput >= 0)
		close(fOutput);
	fOutput = -1;
	int status = 0;
	while (fPid > 0 && waitpid(fPid, &status, 0) < 0 && errno == EINTR) {
	}
	if (fPid > 0 && WIFEXITED(status))
		finished.status = WEXITSTATUS(status);
	fPid = -1;
	return finished;
}

Spawned
Spawn(const std::vector<std::string>& argv)
{
	int pipeEnds[2];
	if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
		ADD_FAILURE() << "pipe: " << strerror(errno);
		return Spawned(-1, -1);
	}
	std::vector<char*> args;
	for (const std::string& arg : argv)
		args.push_back(const_cast<char*>(arg.c_str()));
	args.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	// The duplicate loses close-on-exec, so only standard output survives the exec.
	posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
	pid_t pid = -1;
	const int error =
		posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	// While this copy stayed open, Finish would never see end of file.
	close(pipeEnds[1]);
	if (error != 0) {
		ADD_FAILURE() << "cannot start " << argv[0] << ": " << strerror(error);
		close(pipeEnds[0]);
		return Spawned(-1, -1);
	}
	return Spawned(pid, pipeEnds[0]);
}

Finished
RunToEnd(const std::vector<std::string>& argv)
{
	return Spawn(argv).Finish();
}
