/*
 * Finds a helper program, spawns it and waits for it against a deadline on the monotonic clock. A
 * RunningProgram holds one child: Start() wires its descriptors, SendInput() feeds it when the
 * input comes later, and Finish() or Stop() reaps it. Captured output goes to a memory file
 * instead of a pipe, so the child cannot stall on a full pipe and the file is read after the wait.
 * RunProgram() and RunToSuccess() chain these steps, and sRunningProgram tells
 * KillRunningProgram() which child was started last.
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

extern char** environ;

namespace BPrivate {

namespace {

// The pid a signal handler may kill, or 0, hence the type. A later Start() overwrites it, so a
// RunningProgram clears it only while it still names its own child.
volatile sig_atomic_t sRunningProgram = 0;

bool
IsExecutableFile(const BString& path)
{
	// A folder can pass the X_OK test as well, so the file type is checked too.
	struct stat info;
	return stat(path.String(), &info) == 0 && S_ISREG(info.st_mode)
		&& access(path.String(), X_OK) == 0;
}

BString
OwnFolder()
{
	char path[PATH_MAX];
	// readlink() adds no terminator; one byte is kept free for it.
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
	// 2500 ms becomes 2 s and 500000 µs.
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
		// send() may take only a part; the loop goes on with the rest.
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
		// The child wrote through a duplicate of this descriptor and so moved the shared file
		// offset; reading at explicit offsets starts from the beginning all the same.
		ssize_t length = pread(fd, buffer, sizeof(buffer), offset);
		// The limit is tested before appending, so the text can end up one buffer longer: at most
		// 65536 + 4096 = 69632 bytes.
		if (length <= 0 || text.Length() > 65536)
			return text;
		text.Append(buffer, length);
		offset += length;
	}
}

// Waits until the child ends or the deadline passes; kills it then.
// B_OK with *status its wait status, B_TIMED_OUT, or B_ERROR when it
// cannot be waited for.
status_t
WaitUntil(pid_t pid, int64 deadline, int* status)
{
	// A pidfd becomes readable the moment the child ends. Where the kernel offers none, the loop
	// looks every millisecond instead.
	int pidfd = syscall(SYS_pidfd_open, pid, 0);
	status_t result = B_TIMED_OUT;
	for (;;) {
		// Asked before the deadline is looked at, so a child that has already ended is collected
		// even when the time is up.
		pid_t done = waitpid(pid, status, WNOHANG);
		if (done < 0 && errno == EINTR)
			continue;
		if (done != 0) {
			result = done == pid ? B_OK : B_ERROR;
			break;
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
	if (result == B_TIMED_OUT) {
		kill(pid, SIGKILL);
		// The killed child is still reaped, or it would stay behind as a zombie.
		while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
		}
	}
	if (pidfd >= 0)
		close(pidfd);
	return result;
}

int
Descriptor(int given, int own, int capture)
{
	// With capture descriptor 7, kProgramCapture gives 7; kProgramOwnDescriptor gives the standard
	// number in `own`; another value passes through.
	if (given == kProgramCapture)
		return capture;
	return given == kProgramOwnDescriptor ? own : given;
}

// What the child starts with: its three standard descriptors and nothing
// else of ours, the default signal mask and dispositions (a caller that
// blocks SIGTERM for a signalfd must not pass that on), the folder "/".
class SpawnSetup {
public:
	SpawnSetup(int input, int output, int errors)
	{
		posix_spawn_file_actions_init(&fActions);
		int descriptors[] = {input, output, errors};
		// dup2 leaves the copies without close-on-exec, so the socket and the memory file survive
		// at 0 to 2 although they were opened with it.
		for (int target = 0; target < 3; target++) {
			if (descriptors[target] != target)
				posix_spawn_file_actions_adddup2(
					&fActions, descriptors[target], target);
		}
		// File actions run in the order they are added: closing before the copies were made would
		// close their sources.
		posix_spawn_file_actions_addclosefrom_np(&fActions, STDERR_FILENO + 1);
		posix_spawn_file_actions_addchdir_np(&fActions, "/");

		posix_spawnattr_init(&fAttributes);
		sigset_t signals;
		sigemptyset(&signals);
		posix_spawnattr_setsigmask(&fAttributes, &signals);
		sigfillset(&signals);
		posix_spawnattr_setsigdefault(&fAttributes, &signals);
		// Without these flags posix_spawn() ignores both signal sets.
		posix_spawnattr_setflags(
			&fAttributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
	}

	~SpawnSetup()
	{
		posix_spawnattr_destroy(&fAttributes);
		posix_spawn_file_actions_destroy(&fActions);
	}

	SpawnSetup(const SpawnSetup&) = delete;
	SpawnSetup& operator=(const SpawnSetup&) = delete;

	const posix_spawn_file_actions_t* Actions() const { return &fActions; }
	const posix_spawnattr_t* Attributes() const { return &fAttributes; }

private:
	posix_spawn_file_actions_t fActions;
	posix_spawnattr_t fAttributes;
};

} // namespace

BString
FindProgram(const char* name, const char* ownFolder)
{
	BString own = ownFolder != nullptr ? BString(ownFolder) : OwnFolder();
	if (own.Length() > 0 && IsExecutableFile(own + "/" + name))
		return own + "/" + name;
	const char* entry = getenv("PATH");
	while (entry != nullptr && *entry != '\0') {
		const char* end = strchrnul(entry, ':');
		BString candidate = BString(entry, end - entry) + "/" + name;
		// With PATH ".:/usr/bin::/bin" only /usr/bin and /bin are tried.
		if (entry[0] == '/' && IsExecutableFile(candidate))
			return candidate;
		entry = *end == ':' ? end + 1 : nullptr;
	}
	return BString();
}

RunningProgram::~RunningProgram()
{
	Stop();
	if (fOutput >= 0)
		close(fOutput);
}

void
RunningProgram::Stop()
{
	// Killed before its input ends, so that it never takes what it got so
	// far for the whole.
	if (fPid > 0)
		kill(fPid, SIGKILL);
	EndInput();
	if (fPid > 0) {
		// Deadline 0 has always passed, so WaitUntil() collects the child at once or kills and
		// reaps it.
		int status;
		(void)WaitUntil(fPid, 0, &status);
		if (sRunningProgram == fPid)
			sRunningProgram = 0;
		fPid = -1;
	}
}

void
RunningProgram::EndInput()
{
	if (fInput >= 0)
		close(fInput);
	// Makes a second call harmless: Stop() and Finish() also end the input after SendInput() has.
	fInput = -1;
}

status_t
RunningProgram::SendInput(const BString& input, BString* error)
{
	// Its bound runs from here: it may have been started well ahead.
	fDeadline = NowMs() + fTimeoutMs;
	// EBADF stands for no open input, either never asked for or already ended; a program still
	// held is then killed as well.
	const int result = fInput >= 0 ? SendAll(fInput, input, fTimeoutMs) : EBADF;
	// Ending a part of the input would hand it over as the whole: a
	// program that still reads is killed first (EPIPE: it reads no more).
	if (result != 0 && result != EPIPE && fPid > 0)
		kill(fPid, SIGKILL);
	// A child killed above is not reaped here; that is left to Finish() or Stop().
	EndInput();
	if (result == 0)
		return B_OK;
	*error = BString("cannot send ")
		<< fName << " its input: " << strerror(result);
	return B_ERROR;
}

status_t
RunningProgram::Start(const char* name, const char* const* arguments,
	const ProgramSetup& setup, BString* error)
{
	fName = name;
	fTimeoutMs = setup.timeoutMs;
	fDeadline = NowMs() + setup.timeoutMs;
	BString path = FindProgram(name, setup.ownFolder);
	if (path.Length() == 0) {
		*error = BString("cannot run ") << name
										<< ": not found in the"
										   " absolute folders of PATH";
		return B_ENTRY_NOT_FOUND;
	}
	int sockets[2] = {-1, -1};
	const bool later = setup.inputDescriptor == kProgramLaterInput;
	if ((setup.input != nullptr || later)
		&& socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
		return StartFailed(errno, error);
	bool captures = setup.outputDescriptor == kProgramCapture
		|| setup.errorDescriptor == kProgramCapture;
	if (captures)
		fOutput = memfd_create("program-output", MFD_CLOEXEC);
	// A missing memory file takes the same way out as a failed spawn, so the sockets are closed in
	// one place.
	int spawned = captures && fOutput < 0 ? errno : 0;
	if (spawned == 0) {
		int input = sockets[1] >= 0
			? sockets[1]
			: Descriptor(setup.inputDescriptor, STDIN_FILENO, -1);
		SpawnSetup spawn(input,
			Descriptor(setup.outputDescriptor, STDOUT_FILENO, fOutput),
			Descriptor(setup.errorDescriptor, STDERR_FILENO, fOutput));
		std::vector<char*> argv = {const_cast<char*>(name)};
		for (const char* const* argument = arguments; *argument != nullptr;
			 argument++)
			argv.push_back(const_cast<char*>(*argument));
		argv.push_back(nullptr);
		spawned = posix_spawn(&fPid, path.String(), spawn.Actions(),
			spawn.Attributes(), argv.data(),
			setup.environment != nullptr ? setup.environment : environ);
	}
	// The child has its own copy. If ours stayed open, its death would not show as EPIPE when
	// sending.
	if (sockets[1] >= 0)
		close(sockets[1]);
	if (spawned != 0) {
		// A failed spawn leaves the pid unspecified, and Stop() must not signal a stray number.
		fPid = -1;
		if (sockets[0] >= 0)
			close(sockets[0]);
		return StartFailed(spawned, error);
	}
	// Set before the input is sent, so that a signal handler can kill the child while sending
	// blocks.
	sRunningProgram = fPid;
	if (setup.input != nullptr) {
		SendAll(sockets[0], *setup.input, setup.timeoutMs);
		close(sockets[0]);
	} else if (later)
		fInput = sockets[0];
	return B_OK;
}

status_t
RunningProgram::Start(const char* name, const char* const* arguments,
	const BString& input, int32 timeoutMs, BString* error)
{
	ProgramSetup setup;
	setup.input = &input;
	setup.timeoutMs = timeoutMs;
	return Start(name, arguments, setup, error);
}

status_t
RunningProgram::StartFailed(int systemError, BString* error)
{
	fStartError = systemError;
	*error = BString("cannot run ") << fName << ": " << strerror(systemError);
	return B_ERROR;
}

status_t
RunningProgram::Finish(ProgramRun* run, BString* error)
{
	// A program that reads to the end of its input would otherwise wait until it is killed.
	EndInput();
	int status = 0;
	status_t result = WaitUntil(fPid, fDeadline, &status);
	if (sRunningProgram == fPid)
		sRunningProgram = 0;
	// The child is reaped and its pid may be reused, so the destructor must not signal it.
	fPid = -1;
	// Read before the result is judged: after a time-out the caller still gets what was written.
	if (fOutput >= 0)
		run->output = ReadOutput(fOutput);
	if (result == B_TIMED_OUT) {
		*error = BString(fName)
			<< " gave no answer within " << fTimeoutMs / 1000 << " s";
		return B_TIMED_OUT;
	}
	if (result != B_OK) {
		*error = BString("lost track of ") << fName << ": " << strerror(errno);
		return B_ERROR;
	}
	// Exit status 3 gives 3 and signal 0; a child ended by SIGKILL gives -1 and 9.
	run->exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	run->signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
	return B_OK;
}

status_t
RunningProgram::FinishWithSuccess(BString* output, BString* error)
{
	ProgramRun run;
	// A time-out becomes B_ERROR too; only *error tells it apart.
	if (Finish(&run, error) != B_OK)
		return B_ERROR;
	if (run.exitStatus == 0) {
		if (output != nullptr)
			*output = run.output;
		return B_OK;
	}
	// The message ends in the first line when there is one, else as "xkbcomp failed with exit
	// status 1" or "xkbcomp failed (killed)".
	BString first = FirstLine(run.output);
	*error = BString(fName) << (first.Length() > 0 ? ": " : " failed");
	if (first.Length() > 0)
		*error << first;
	else if (run.exitStatus >= 0)
		*error << " with exit status " << int32(run.exitStatus);
	else
		*error << " (killed)";
	return B_ERROR;
}

BString
FirstLine(const BString& output)
{
	const char* line = output.String();
	// "\n  bad key\nmore" gives "bad key"; output of blanks alone gives an empty string.
	line += strspn(line, " \n");
	return BString(line, strcspn(line, "\n"));
}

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
	pid_t pid = sRunningProgram;
	// kill() with pid 0 would signal our own process group.
	if (pid > 0)
		kill(pid, SIGKILL);
}

} // namespace BPrivate
