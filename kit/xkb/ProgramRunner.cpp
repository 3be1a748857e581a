/*
 * Runs helper programs with a time limit and collects what they print. Start() finds the program,
 * spawns it with a socket as input and a memory file as output, and sends the input; Finish()
 * waits for the exit and only then reads the file. The deadline is set in Start(), so finding the
 * program and sending its input use up part of it. RunProgram() and RunToSuccess() join the two
 * steps, while RunningProgram lets a caller work in between. The pid of the latest program is also
 * kept in a global for KillRunningProgram().
 */
#include "ProgramRunner.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program; Spawn() passes our environment on through it.
extern char** environ;

namespace BPrivate {

namespace {

// The type is one that a signal handler may read. Start() sets it, Finish() resets it to 0, and it
// holds one pid at a time.
volatile sig_atomic_t sRunningProgram = 0;

bool
IsExecutableFile(const BString& path)
{
	struct stat info;
	// The S_ISREG test matters because a folder can pass the X_OK check too.
	return stat(path.String(), &info) == 0 && S_ISREG(info.st_mode)
		&& access(path.String(), X_OK) == 0;
}

// The folder of the running executable: "/opt/app/bin/tool" gives "/opt/app/bin". Empty when the
// link cannot be read.
BString
OwnFolder()
{
	char path[PATH_MAX];
	// readlink() adds no final zero, so one byte is kept free for it.
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return BString();
	path[length] = '\0';
	char* slash = strrchr(path, '/');
	return slash != nullptr ? BString(path, slash - path) : BString();
}

int64
NowMs()
{
	// A monotonic clock, so that setting the time of day moves no deadline.
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return int64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A socket rather than a pipe carries the input, so that a program that
// dies early gives EPIPE here (MSG_NOSIGNAL) instead of killing us with
// SIGPIPE; a send timeout keeps one that never reads from holding us.
int
SendAll(int fd, const BString& text, int32 timeoutMs)
{
	// Split into seconds and microseconds: 2500 ms is {2, 500000}. The limit holds for each
	// send(), not for the whole text.
	timeval timeout = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
	setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
	const char* data = text.String();
	size_t left = text.Length();
	while (left > 0) {
		ssize_t sent = send(fd, data, left, MSG_NOSIGNAL);
		if (sent < 0 && errno == EINTR)
			continue;
		if (sent < 0)
			return errno;
		// send() may take only part of the text; the loop goes on with the rest.
		data += sent;
		left -= sent;
	}
	return 0;
}

BString
ReadOutput(int fd)
{
	BString text;
	char buffer[4096];
	off_t offset = 0;
	for (;;) {
		// The child's output descriptors share this file's position, which its writes have moved
		// to the end, so a plain read() would find nothing. pread() with an own offset starts at
		// the beginning.
		ssize_t length = pread(fd, buffer, sizeof(buffer), offset);
		// The limit is tested before each append, so the text can reach 65536 + 4096 = 69632 bytes
		// but no more.
		if (length <= 0 || text.Length() > 65536)
			return text;
		text.Append(buffer, length);
		offset += length;
	}
}

// Waits until the deadline; kills the child when it is still running then.
// Returns the wait status, or -1 when it had to be killed.
int
WaitUntil(pid_t pid, int64 deadline)
{
	// A pidfd becomes readable when the process exits, so poll() can sleep until the exit or the
	// deadline. Where the call fails, the loop checks every millisecond instead.
	int pidfd = syscall(SYS_pidfd_open, pid, 0);
	for (;;) {
		int status = 0;
		// Checked before the deadline, so a child that has already exited yields its status even
		// when the time is up.
		pid_t done = waitpid(pid, &status, WNOHANG);
		if (done == pid || (done < 0 && errno != EINTR)) {
			if (pidfd >= 0)
				close(pidfd);
			return done == pid ? status : -1;
		}
		int64 left = deadline - NowMs();
		if (left <= 0)
			break;
		if (pidfd >= 0) {
			pollfd entry = {pidfd, POLLIN, 0};
			poll(&entry, 1, int(left));
		} else
			usleep(1000);
	}
	kill(pid, SIGKILL);
	// SIGKILL cannot be ignored, so this wait ends; it also reaps the child, which would otherwise
	// stay a zombie.
	while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
	}
	if (pidfd >= 0)
		close(pidfd);
	return -1;
}

pid_t
Spawn(const BString& path, const char* name, const char* const* arguments,
	int input, int output, int* result)
{
	// argv[0] is the plain name, while posix_spawn() gets the full path. The casts only satisfy
	// its signature.
	std::vector<char*> argv = {const_cast<char*>(name)};
	for (const char* const* argument = arguments; *argument != nullptr;
		 argument++)
		argv.push_back(const_cast<char*>(*argument));
	argv.push_back(nullptr);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	// The copies made by dup2 stay open across the exec, while the originals are close-on-exec.
	// Standard output and error share one file, so error lines land in the collected output too.
	posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
	posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
	posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
	// The child works in "/", so a relative path in its arguments would be resolved from there.
	posix_spawn_file_actions_addchdir_np(&actions, "/");
	pid_t pid = -1;
	*result = posix_spawn(
		&pid, path.String(), &actions, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&actions);
	return *result == 0 ? pid : -1;
}

} // namespace

// A program beside our own executable wins over one in PATH. Gives empty text when neither place
// has it.
BString
FindProgram(const char* name)
{
	BString own = OwnFolder();
	if (own.Length() > 0 && IsExecutableFile(own + "/" + name))
		return own + "/" + name;
	const char* entry = getenv("PATH");
	while (entry != nullptr && *entry != '\0') {
		const char* end = strchrnul(entry, ':');
		BString candidate = BString(entry, end - entry) + "/" + name;
		// Relative and empty entries, which a shell would resolve from the current folder, are
		// passed over: with ".:/usr/bin" only /usr/bin is searched.
		if (entry[0] == '/' && IsExecutableFile(candidate))
			return candidate;
		entry = *end == ':' ? end + 1 : nullptr;
	}
	return BString();
}

RunningProgram::~RunningProgram()
{
	// Still set only when Finish() was not called. The deadline of 0 makes WaitUntil() go on to
	// kill and reap at once.
	if (fPid > 0) {
		kill(fPid, SIGKILL);
		WaitUntil(fPid, 0);
	}
	if (fOutput >= 0)
		close(fOutput);
}

status_t
RunningProgram::Start(const char* name, const char* const* arguments,
	const BString& input, int32 timeoutMs, BString* error)
{
	fName = name;
	fTimeoutMs = timeoutMs;
	fDeadline = NowMs() + timeoutMs;
	BString path = FindProgram(name);
	if (path.Length() == 0) {
		*error = BString("cannot run ") << name
										<< ": not found in the"
										   " absolute folders of PATH";
		return B_ERROR;
	}
	int sockets[2];
	// Close-on-exec keeps our end out of the child, which otherwise would hold it open itself and
	// not see the end of its input.
	if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
		*error = BString("cannot run ") << name << ": " << strerror(errno);
		return B_ERROR;
	}
	// A memory file has no reader to wait for, unlike a pipe that fills up, so the child can print
	// while we are still sending its input.
	fOutput = memfd_create("program-output", MFD_CLOEXEC);
	int spawned = fOutput < 0 ? errno : 0;
	fPid = spawned == 0
		? Spawn(path, name, arguments, sockets[1], fOutput, &spawned)
		: -1;
	// With our copy closed the child holds the only other end, so its death shows up as an error
	// in send().
	close(sockets[1]);
	if (fPid < 0) {
		close(sockets[0]);
		*error = BString("cannot run ") << name << ": " << strerror(spawned);
		return B_ERROR;
	}
	sRunningProgram = fPid;
	SendAll(sockets[0], input, timeoutMs);
	// Tells the child that its input is complete.
	close(sockets[0]);
	return B_OK;
}

status_t
RunningProgram::Finish(ProgramRun* run, BString* error)
{
	int status = WaitUntil(fPid, fDeadline);
	// The pid is reaped and may be given to another process, so the destructor must not kill it.
	fPid = -1;
	sRunningProgram = 0;
	run->output = ReadOutput(fOutput);
	if (status == -1) {
		*error = BString(fName)
			<< " gave no answer within " << fTimeoutMs / 1000 << " s";
		return B_ERROR;
	}
	// -1 stands for an end by a signal; exit statuses are 0 to 255.
	run->exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return B_OK;
}

status_t
RunningProgram::FinishWithSuccess(BString* output, BString* error)
{
	ProgramRun run;
	if (Finish(&run, error) != B_OK)
		return B_ERROR;
	if (run.exitStatus == 0) {
		if (output != nullptr)
			*output = run.output;
		return B_OK;
	}
	const char* line = run.output.String();
	// Finds the first line with text for the message: "\n  Error: bad map\nmore" from xkbcomp
	// gives "xkbcomp: Error: bad map". Without such a line the exit status is named instead.
	line += strspn(line, " \n");
	BString first(line, strcspn(line, "\n"));
	*error = BString(fName) << (first.Length() > 0 ? ": " : " failed");
	if (first.Length() > 0)
		*error << first;
	else if (run.exitStatus >= 0)
		*error << " with exit status " << int32(run.exitStatus);
	else
		*error << " (killed)";
	return B_ERROR;
}

// Here a non-zero exit status is a failure with a message, and `output` may be null. RunProgram()
// below returns B_OK for any exit status and leaves the judgement to the caller.
status_t
RunToSuccess(const char* name, const char* const* arguments,
	const BString& input, BString* output, BString* error)
{
	RunningProgram program;
	if (program.Start(name, arguments, input, kDisplayProgramTimeoutMs, error)
		!= B_OK)
		return B_ERROR;
	return program.FinishWithSuccess(output, error);
}

status_t
RunProgram(const char* name, const char* const* arguments, const BString& input,
	int32 timeoutMs, ProgramRun* run, BString* error)
{
	RunningProgram program;
	if (program.Start(name, arguments, input, timeoutMs, error) != B_OK)
		return B_ERROR;
	return program.Finish(run, error);
}

void
KillRunningProgram()
{
	// Read once, so that the test and the kill use the same value. The test matters: kill() with
	// pid 0 would signal our own process group.
	pid_t pid = sRunningProgram;
	if (pid > 0)
		kill(pid, SIGKILL);
}

} // namespace BPrivate
