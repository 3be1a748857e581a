/*
 * Runs xkbcomp as a child with the keymap text on a socket and its output in a memory file, then
 * turns its exit into a status. The order matters: spawn, drop the child's socket end, send the
 * text, close our end, wait, and only then read the output. As the output goes to a file, the
 * child cannot block on a full pipe while the text is still being sent.
 */
#include "XkbcompLoad.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace BPrivate {

namespace {

// A socket rather than a pipe carries the text, so that an xkbcomp that dies
// early gives EPIPE here (MSG_NOSIGNAL) instead of killing us with SIGPIPE.
int SendAll(int fd, const BString& text)
{
	const char* data = text.String();
	size_t left = text.Length();
	while (left > 0) {
		ssize_t sent = send(fd, data, left, MSG_NOSIGNAL);
		if (sent < 0 && errno == EINTR)
			continue;
		if (sent < 0)
			return errno;
		// send may take only part of the text, so the rest goes in the next round.
		data += sent;
		left -= sent;
	}
	return 0;
}

BString FirstLine(int fd)
{
	char buffer[512];
	// The child's writes moved the file offset it shares with us, so the read names offset 0
	// explicitly.
	ssize_t length = pread(fd, buffer, sizeof(buffer) - 1, 0);
	if (length <= 0)
		return BString();
	buffer[length] = '\0';
	char* line = buffer;
	while (*line == '\n' || *line == ' ')
		line++;
	line[strcspn(line, "\n")] = '\0';
	return BString(line);
}

pid_t Spawn(const char* display, int input, int output, int* result)
{
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	// The dup2 copies lose close-on-exec, so the child keeps these three while the original
	// descriptors close at exec.
	posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
	posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
	posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
	char* const argv[] = {(char*)"xkbcomp", (char*)"-w", (char*)"0", (char*)"-",
		(char*)display, nullptr};
	// posix_spawnp returns its error number instead of setting errno, hence the result parameter.
	pid_t pid = -1;
	*result = posix_spawnp(&pid, "xkbcomp", &actions, nullptr, argv, environ);
	posix_spawn_file_actions_destroy(&actions);
	return pid;
}

int Wait(pid_t pid)
{
	int status = 0;
	while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
	}
	return status;
}

}	// namespace

status_t LoadWithXkbcomp(const BString& text, const char* display,
	BString* error)
{
	int sockets[2];
	if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
		*error = BString("cannot run xkbcomp: ") << strerror(errno);
		return B_ERROR;
	}
	int output = memfd_create("xkbcomp-output", MFD_CLOEXEC);
	int spawned = output < 0 ? errno : 0;
	pid_t pid = spawned == 0 ? Spawn(display, sockets[1], output, &spawned) : -1;
	// While we held this end open, a dead child would not show up as EPIPE.
	close(sockets[1]);
	if (spawned != 0) {
		close(sockets[0]);
		if (output >= 0)
			close(output);
		*error = BString("cannot run xkbcomp: ") << strerror(spawned);
		return B_ERROR;
	}
	int sendResult = SendAll(sockets[0], text);
	// Closing our end is the end of input that xkbcomp reads up to.
	close(sockets[0]);
	int status = Wait(pid);
	BString firstLine = FirstLine(output);
	close(output);
	if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && sendResult == 0)
		return B_OK;
	if (firstLine.Length() > 0)
		*error = BString("xkbcomp: ") << firstLine;
	else if (WIFSIGNALED(status))
		*error = BString("xkbcomp was killed by signal ") << int32(WTERMSIG(status));
	else
		*error = BString("xkbcomp failed with exit status ")
			<< int32(WEXITSTATUS(status));
	return B_ERROR;
}

}	// namespace BPrivate
