#include "common/XvfbServer.h"

#include "common/PrivateCompiledKeymaps.h"

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Forked rather than spawned, so that the server can be told to end with
// this process (PR_SET_PDEATHSIG) even when it dies without a destructor.
pid_t
StartXvfb(int displayFd, const std::vector<std::string>& extraArgs,
	bool ownIpcNamespace)
{
	std::vector<const char*> argv = {"Xvfb", "-displayfd", "3", "-screen", "0",
		"1280x1024x24", "-noreset", "-nolisten", "tcp"};
	for (const std::string& arg : extraArgs)
		argv.push_back(arg.c_str());
	argv.push_back(nullptr);
	pid_t pid = fork();
	if (pid != 0)
		return pid;
	prctl(PR_SET_PDEATHSIG, SIGTERM);
	// A process group of its own, so that a server a test stops stays
	// stopped: the kernel continues every stopped process of a group that
	// loses its last parent outside it (a shell that started the suite in
	// the background and ended).
	setpgid(0, 0);
	if (ownIpcNamespace && unshare(CLONE_NEWIPC) != 0)
		_exit(126);
	PrivateCompiledKeymaps();
	if (displayFd == 3)
		fcntl(3, F_SETFD, 0);
	else
		dup2(displayFd, 3);
	int null = open("/dev/null", O_WRONLY);
	dup2(null, STDERR_FILENO);
	execvp("Xvfb", (char* const*)argv.data());
	_exit(127);
}

} // namespace

XvfbServer::XvfbServer(
	const std::vector<std::string>& extraArgs, bool ownIpcNamespace)
{
	int fds[2];
	if (pipe2(fds, O_CLOEXEC) != 0)
		return;
	fPid = StartXvfb(fds[1], extraArgs, ownIpcNamespace);
	// With this copy closed, a child that exits early gives end of file, and the loop below stops
	// without waiting for its timeout.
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

void
XvfbServer::Kill()
{
	if (fPid <= 0)
		return;
	kill(fPid, SIGKILL);
	waitpid(fPid, nullptr, 0);
	// Keeps the destructor from signalling a process id that may since have been reused.
	fPid = -1;
}
