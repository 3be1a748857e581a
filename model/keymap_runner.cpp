/*
 * Runs the command as a child process and turns the way it ends into a KeymapStatus. The
 * constructor finds the executable, opens a pipe for its standard error and spawns it; Wait then
 * drains that pipe, reaps the child and keeps the outcome for later calls. When a step before the
 * child exists fails, the reason goes straight into the stored outcome and no child is recorded,
 * so Wait has nothing to wait for. The folder set for tests is shared by all runs, under its own
 * mutex.
 */
#include "model/keymap_runner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <KeymapStore.h>

#include "model/error_text.h"
#include "model/file_descriptor.h"

extern char** environ;

namespace {

const char* const kCommandName = "keymap";
// Enough for any message of the command; the rest is read and dropped.
const size_t kMaxLineBytes = 4096;

std::mutex sTestFolderLock;
std::string sTestFolder;

// "/opt/bin/app" gives "/opt/bin"; a name without a slash gives an empty string, which FindCommand
// takes as no folder.
std::string
FolderOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string
OwnFolder()
{
	{
		std::lock_guard<std::mutex> lock(sTestFolderLock);
		if (!sTestFolder.empty())
			return sTestFolder;
	}
	char path[PATH_MAX];
	// readlink writes no terminating zero, so the string below is built from the returned length.
	const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return std::string();
	return FolderOf(std::string(path, length));
}

bool
IsRunnable(const std::string& path)
{
	// stat follows links, so a link to a regular file counts. The file type is checked because
	// folders usually carry execute permission too and would pass access alone.
	struct stat info;
	return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
		&& access(path.c_str(), X_OK) == 0;
}

// Beside the program first, then the absolute folders of PATH in order; a
// relative PATH entry would make the command depend on the current folder.
std::string
FindCommand()
{
	const std::string own = OwnFolder();
	if (!own.empty() && IsRunnable(own + '/' + kCommandName))
		return own + '/' + kCommandName;
	const char* path = getenv("PATH");
	std::string folders = path != nullptr ? path : "";
	size_t start = 0;
	// With "/usr/bin:/bin" (13 bytes) the entries are cut at 0-8 and 9-13, then start becomes 14
	// and the loop ends. An empty PATH gives one empty entry, which is skipped.
	while (start <= folders.size()) {
		size_t end = folders.find(':', start);
		if (end == std::string::npos)
			end = folders.size();
		const std::string folder = folders.substr(start, end - start);
		if (!folder.empty() && folder[0] == '/'
			&& IsRunnable(folder + '/' + kCommandName))
			return folder + '/' + kCommandName;
		start = end + 1;
	}
	return std::string();
}

// `what` brings its own trailing space: "Cannot start " and "-l" give "Cannot start keymap -l: "
// and the error text.
BString
Failure(const char* what, const char* option, int error)
{
	return BString(what) << kCommandName << ' ' << option << ": "
						 << ErrorText(error);
}

class SpawnSetup {
public:
	SpawnSetup(int input, int output, int errors)
	{
		posix_spawn_file_actions_init(&fActions);
		// The child performs these actions in the order they are added, so the copies onto 0, 1
		// and 2 must come before the closing of everything above 2, which takes the source
		// descriptors with it.
		if (input >= 0)
			posix_spawn_file_actions_adddup2(&fActions, input, STDIN_FILENO);
		if (output >= 0)
			posix_spawn_file_actions_adddup2(&fActions, output, STDOUT_FILENO);
		posix_spawn_file_actions_adddup2(&fActions, errors, STDERR_FILENO);
		// The command gets its three standard descriptors and nothing else
		// of this program's.
		posix_spawn_file_actions_addclosefrom_np(&fActions, STDERR_FILENO + 1);

		posix_spawnattr_init(&fAttributes);
		sigset_t signals;
		sigemptyset(&signals);
		// A signal mask and ignored signals both survive an exec. The empty mask and the full
		// default set keep this program's own signal handling from reaching the command.
		posix_spawnattr_setsigmask(&fAttributes, &signals);
		sigfillset(&signals);
		posix_spawnattr_setsigdefault(&fAttributes, &signals);
		// Without these flags posix_spawn ignores the two sets stored above.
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

// The command bounds its own waits (the store's lock, the display step);
// one that runs far longer is stuck and is stopped.
const int kCommandTimeoutMs = 30000;

// Reads the pipe to its end or until the deadline, keeping the first line.
// False when the deadline passed first.
bool
ReadFirstLine(int descriptor, BString* line)
{
	std::string text;
	char buffer[512];
	// Fixed once for the whole reading, so a command that keeps trickling output cannot push the
	// deadline back.
	const auto deadline = std::chrono::steady_clock::now()
		+ std::chrono::milliseconds(kCommandTimeoutMs);
	for (;;) {
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
			deadline - std::chrono::steady_clock::now());
		pollfd ready = {descriptor, POLLIN, 0};
		// Past the deadline `left` is negative, which poll would take as no time limit; 0 makes it
		// return at once.
		const int polled = poll(&ready, 1, std::max<int>(0, left.count()));
		if (polled < 0 && errno == EINTR)
			continue;
		if (polled == 0)
			return false;
		const ssize_t got = read(descriptor, buffer, sizeof(buffer));
		if (got < 0 && errno == EINTR)
			continue;
		// End of file or a read error both count as the end. End of file comes only when every
		// holder of the write end has closed it.
		if (got <= 0)
			break;
		// Reading goes on after the first line, since a command blocked on a full pipe would never
		// exit. The limit is tested before a chunk of up to 512 bytes is added, so the text can
		// reach 4607 bytes.
		if (text.find('\n') == std::string::npos && text.size() < kMaxLineBytes)
			text.append(buffer, got);
	}
	*line = text.substr(0, text.find('\n')).c_str();
	return true;
}

int
WaitFor(pid_t child, int* status)
{
	while (waitpid(child, status, 0) < 0) {
		if (errno != EINTR)
			return errno;
	}
	return 0;
}

// Exit status 0 is success even if something was written to standard error. After that a signal
// outranks the command's own message, and the bare exit status is the last resort: "keymap -l
// failed with exit status 3".
KeymapStatus
Outcome(const char* option, int status, const BString& firstError)
{
	if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
		return {true, BString()};
	if (WIFSIGNALED(status)) {
		const char* name = sigdescr_np(WTERMSIG(status));
		return {false,
			BString(kCommandName)
				<< ' ' << option << " was ended by signal "
				<< int32(WTERMSIG(status)) << " ("
				<< (name != nullptr ? name : "unknown") << ")"};
	}
	if (firstError.Length() > 0)
		return {false, firstError};
	return {false,
		BString(kCommandName) << ' ' << option << " failed with exit status "
							  << int32(WEXITSTATUS(status))};
}

// The program's environment for the command, with the digest of the store
// the caller read, or without any.
class CommandEnvironment {
public:
	explicit CommandEnvironment(const BString& storeDigest)
	{
		// The "=" keeps variables whose names merely begin the same. An inherited digest is
		// dropped even when no new one is given, so it cannot constrain a run that asked for none.
		const std::string prefix =
			std::string(BPrivate::kStoreDigestVariable) + "=";
		for (char** entry = environ; *entry != nullptr; entry++) {
			if (strncmp(*entry, prefix.c_str(), prefix.size()) != 0)
				fPointers.push_back(*entry);
		}
		if (storeDigest.Length() > 0) {
			// Kept in a member because the pointer array refers to its bytes; this object has to
			// outlive the spawn call.
			fDigest = prefix + storeDigest.String();
			fPointers.push_back(fDigest.data());
		}
		fPointers.push_back(nullptr);
	}

	char* const* Get() const { return fPointers.data(); }

private:
	std::string fDigest;
	std::vector<char*> fPointers;
};

} // namespace

void
SetKeymapFolderForTesting(const char* folder)
{
	std::lock_guard<std::mutex> lock(sTestFolderLock);
	sTestFolder = folder != nullptr ? folder : "";
}

KeymapRun::KeymapRun(
	const char* option, int input, int output, const BString& storeDigest) :
	fOption(option),
	fChild(-1),
	fOutcome{true, BString()}
{
	const std::string command = FindCommand();
	if (command.empty()) {
		fOutcome = {false,
			BString("Cannot find the ")
				<< kCommandName << " command beside this program or on PATH"};
		return;
	}
	int errorPipe[2];
	// Close-on-exec keeps the write end out of other programs started meanwhile, which would delay
	// end of file; the child's copy on descriptor 2 does not carry the flag.
	if (pipe2(errorPipe, O_CLOEXEC) != 0) {
		fOutcome = {false, Failure("Cannot start ", option, errno)};
		return;
	}
	fErrors = FileDescriptor(errorPipe[0]);
	// This process must give up its write end when the constructor returns, or ReadFirstLine would
	// see no end of file and run into the timeout.
	const FileDescriptor errorsOut(errorPipe[1]);

	char* const argv[] = {
		const_cast<char*>(kCommandName), const_cast<char*>(option), nullptr};
	const SpawnSetup setup(input, output, errorsOut.Get());
	const CommandEnvironment environment(storeDigest);
	const int error = posix_spawn(&fChild, command.c_str(), setup.Actions(),
		setup.Attributes(), argv, environment.Get());
	// posix_spawn returns the error number instead of setting errno, and the child id is
	// unspecified after a failure, hence the reset to -1.
	if (error != 0) {
		fChild = -1;
		fOutcome = {false, Failure("Cannot start ", option, error)};
	}
}

KeymapRun::KeymapRun(const KeymapStatus& failure) :
	fOption(nullptr),
	fChild(-1),
	fOutcome(failure)
{
}

// Can block for as long as the timeout when the caller did not call Wait.
KeymapRun::~KeymapRun()
{
	if (fChild >= 0)
		Wait();
}

KeymapStatus
KeymapRun::Wait()
{
	if (fChild >= 0) {
		fOutcome = Reap(fChild);
		// Marks the child as reaped: later calls return the stored outcome and never touch a
		// process id the system may have given away again.
		fChild = -1;
		fErrors = FileDescriptor();
	}
	return fOutcome;
}

KeymapStatus
KeymapRun::Reap(pid_t child)
{
	BString firstError;
	// The pipe is drained before the child is waited for; the other way round, a command with much
	// to say would block on the pipe while this side blocked on its exit.
	const bool ended = ReadFirstLine(fErrors.Get(), &firstError);
	if (!ended)
		kill(child, SIGKILL);
	int status = 0;
	const int error = WaitFor(child, &status);
	// Tested before the status, which after the kill would only say that signal 9 ended the
	// command.
	if (!ended) {
		return {false,
			BString(kCommandName)
				<< ' ' << fOption << " gave no answer within "
				<< int32(kCommandTimeoutMs / 1000) << " s and was stopped"};
	}
	if (error != 0)
		return {false, Failure("Lost track of ", fOption, error)};
	return Outcome(fOption, status, firstError);
}

KeymapStatus
RunKeymapCommand(
	const char* option, int input, int output, const BString& storeDigest)
{
	return KeymapRun(option, input, output, storeDigest).Wait();
}
