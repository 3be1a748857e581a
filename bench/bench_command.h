// Runs a command of a benchmark (a peer, or ours as a whole process), to
// its end or started to be waited for later.
#ifndef BENCH_COMMAND_H
#define BENCH_COMMAND_H

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

// Starts the command with standard input from `input` (-1: /dev/null) and
// its output dropped; its pid, or -1.
inline pid_t
StartCommand(std::vector<std::string> args, int input = -1)
{
	std::vector<char*> argv;
	for (std::string& arg : args)
		argv.push_back(arg.data());
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	if (input >= 0)
		posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
	else
		posix_spawn_file_actions_addopen(
			&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
	posix_spawn_file_actions_addopen(
		&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(
		&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
	pid_t child;
	int error =
		posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	return error == 0 ? child : -1;
}

// Waits for a started command; true when it exits 0.
inline bool
FinishCommand(pid_t child)
{
	int status = 0;
	return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)
		&& WEXITSTATUS(status) == 0;
}

// The command to its end; true when it exits 0.
inline bool
RunCommand(std::vector<std::string> args, int input = -1)
{
	return FinishCommand(StartCommand(std::move(args), input));
}

#endif
