/*
 * Starting a server blocks the constructor until Xvfb has written its display number into a pipe,
 * so a caller that sees a name can connect at once. The destructor terminates and reaps the
 * process, leaving no zombie.
 */
#include "XvfbServer.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

XvfbServer::XvfbServer()
{
	int fds[2];
	if (pipe2(fds, O_CLOEXEC) != 0)
		return;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
	posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
	char* const argv[] = {(char*)"Xvfb", (char*)"-displayfd", (char*)"3",
		(char*)"-screen", (char*)"0", (char*)"1280x1024x24", (char*)"-noreset",
		(char*)"-nolisten", (char*)"tcp", nullptr};
	if (posix_spawnp(&fPid, "Xvfb", &actions, nullptr, argv, environ) != 0)
		fPid = -1;
	posix_spawn_file_actions_destroy(&actions);
	// With the parent's write end closed, the read below gets end of file if Xvfb exits without a
	// number.
	close(fds[1]);
	std::string number;
	pollfd ready = {fds[0], POLLIN, 0};
	char c;
	while (fPid > 0 && poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1
			&& c != '\n')
		number += c;
	close(fds[0]);
	if (!number.empty())
		fName = ":" + number;
}

XvfbServer::~XvfbServer()
{
	if (fPid <= 0)
		return;
	kill(fPid, SIGTERM);
	waitpid(fPid, nullptr, 0);
}
