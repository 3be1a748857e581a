/*
 * Runs a command with a given standard input and a changed environment and collects its exit
 * status and both outputs. RunKeymap puts the name "keymap" in front and hands over to
 * RunWithInput, which finds the program through PATH. The three streams are unlinked scratch files
 * and not pipes, so a child that writes much cannot block while the parent waits for it to end.
 */
#include "RunKeymap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A fresh file in the temporary folder, open for reading and writing and
// already unlinked, so that nothing is left behind.
int
ScratchFile(const std::string& content)
{
	std::string path =
		(std::filesystem::temp_directory_path() / "keymap-run-XXXXXX").string();
	// mkstemp writes the chosen name into `path`, which unlink then needs.
	int fd = mkstemp(path.data());
	EXPECT_GE(fd, 0);
	unlink(path.c_str());
	EXPECT_EQ(
		write(fd, content.data(), content.size()), (ssize_t)content.size());
	// The child inherits the file offset, so the input must start at 0 again.
	lseek(fd, 0, SEEK_SET);
	return fd;
}

std::string
ReadBack(int fd)
{
	std::string text;
	char buffer[65536];
	lseek(fd, 0, SEEK_SET);
	for (ssize_t n; (n = read(fd, buffer, sizeof(buffer))) > 0;)
		text.append(buffer, n);
	close(fd);
	return text;
}

} // namespace

KeymapRun
RunKeymap(const std::vector<std::string>& args, const std::string& input,
	const std::vector<std::string>& environment)
{
	std::vector<std::string> command = {"keymap"};
	command.insert(command.end(), args.begin(), args.end());
	return RunWithInput(command, input, environment);
}

KeymapRun
RunWithInput(std::vector<std::string> argStrings, const std::string& input,
	const std::vector<std::string>& environment)
{
	std::vector<char*> argv;
	for (std::string& arg : argStrings)
		argv.push_back(arg.data());
	argv.push_back(nullptr);

	std::vector<std::string> envStrings(environment);
	for (char** entry = environ; *entry != nullptr; entry++) {
		std::string inherited(*entry);
		// The name keeps its '=', so that "HOME=" does not also match "HOMEPAGE=".
		std::string name = inherited.substr(0, inherited.find('=') + 1);
		bool overridden = false;
		for (const std::string& given : environment)
			overridden = overridden || given.starts_with(name);
		if (!overridden)
			envStrings.push_back(inherited);
	}
	// Pointers are taken only once envStrings is complete, since growing it could move the
	// strings.
	std::vector<char*> envp;
	for (std::string& entry : envStrings)
		envp.push_back(entry.data());
	envp.push_back(nullptr);

	int in = ScratchFile(input), out = ScratchFile(""), err = ScratchFile("");
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, in, 0);
	posix_spawn_file_actions_adddup2(&actions, out, 1);
	posix_spawn_file_actions_adddup2(&actions, err, 2);
	pid_t pid;
	int spawned = posix_spawnp(
		&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
	posix_spawn_file_actions_destroy(&actions);
	close(in);
	EXPECT_EQ(spawned, 0) << "cannot run " << argv[0] << " from PATH";
	int status = 0;
	if (spawned == 0)
		waitpid(pid, &status, 0);
	KeymapRun run;
	// Death by a signal gives a negative number, -9 for SIGKILL.
	run.status = WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
	run.out = ReadBack(out);
	run.err = ReadBack(err);
	return run;
}
