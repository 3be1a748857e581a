#include "SingleLaunch.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <EscapedText.h>
#include <FileReplacing.h>

#include "WindowActivation.h"

namespace BPrivate {

namespace {

// How long the first launch may take to show its window.
const int kActivationTimeoutMs = 5000;

// One name for the ways of writing one display (":0", ":0.0"): the screen
// number goes, and bytes that cannot stand in a file name are escaped.
BString
DisplayKey(const char* display)
{
	BString key;
	const char* colon = strrchr(display, ':');
	const char* dot = colon != nullptr ? strchr(colon, '.') : nullptr;
	const size_t length = dot != nullptr ? dot - display : strlen(display);
	static const char kHex[] = "0123456789ABCDEF";
	for (size_t i = 0; i < length; i++) {
		const unsigned char c = display[i];
		if (isalnum(c) || c == ':' || c == '.' || c == '-' || c == '_')
			key << (char)c;
		else
			key << '%' << kHex[c >> 4] << kHex[c & 15];
	}
	return key;
}

BString
LockFolder(const char* name)
{
	const char* runtime = getenv("XDG_RUNTIME_DIR");
	BString folder = runtime != nullptr && runtime[0] == '/' ? BString(runtime)
															 : ConfigHome();
	folder << '/' << name;
	return folder;
}

// A record lock on the whole file: it is the process's own, gone when the
// process ends however it ends, even while a child that it is spawning
// still has a copy of the descriptor (flock's lock belongs to the open
// file and stayed with such a child until its exec, so that a start right
// after the holder was killed found it still running), and the kernel
// names its holder, so taking it writes nothing to the disk. 0 when
// taken; EAGAIN when another process holds it, named in *holder (0 when it
// cannot be known: one in another PID namespace); else the error.
int
LockWhole(int descriptor, pid_t* holder)
{
	*holder = 0;
	for (int attempt = 0; attempt < 3; attempt++) {
		struct flock lock = {};
		lock.l_type = F_WRLCK;
		lock.l_whence = SEEK_SET;
		if (fcntl(descriptor, F_SETLK, &lock) == 0)
			return 0;
		if (errno != EAGAIN && errno != EACCES)
			return errno;
		if (fcntl(descriptor, F_GETLK, &lock) != 0)
			return errno;
		if (lock.l_type != F_UNLCK) {
			*holder = lock.l_pid;
			return EAGAIN;
		}
		// Let go of between the two: taken on the next turn.
	}
	return EAGAIN;
}

} // namespace

bool
TakeSingleLaunch(const char* name, const char* title, BString* note)
{
	const char* display = getenv("DISPLAY");
	if (display == nullptr || display[0] == '\0')
		return true;
	const BString folder = LockFolder(name);
	const BString path = BString(folder)
		<< '/' << name << '-' << DisplayKey(display) << ".lock";
	// Root leaves another user's folders as they are (sudo keeping HOME).
	const int owner = ForeignOwnerForRoot(folder);
	if (owner >= 0) {
		*note = BString("no launch lock as root in ")
			<< EscapedText(folder) << ": it belongs to user " << (int32)owner;
		return true;
	}
	int result = MakeFolders(folder);
	// Never through a link, never blocking on a FIFO planted there.
	const int descriptor = result != 0
		? -1
		: open(path.String(),
			O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
	struct stat info;
	if (descriptor < 0 || fstat(descriptor, &info) != 0
		|| !S_ISREG(info.st_mode)) {
		result = descriptor < 0 ? (result != 0 ? result : errno) : EINVAL;
		*note = BString("cannot take the launch lock ")
			<< EscapedText(path) << ": " << strerror(result);
		if (descriptor >= 0)
			close(descriptor);
		return true;
	}
	pid_t holder = 0;
	result = LockWhole(descriptor, &holder);
	// Held, and the descriptor kept open, until the process ends.
	if (result == 0)
		return true;
	close(descriptor);
	if (result != EAGAIN) {
		*note = BString("cannot take the launch lock ")
			<< EscapedText(path) << ": " << strerror(result);
		return true;
	}
	const bool shown =
		holder != 0 && ActivateWindowOf(holder, title, kActivationTimeoutMs);
	*note = BString("already running on display ")
		<< EscapedText(display) << " (process " << (int32)holder << "); "
		<< (shown ? "its window was brought to the front"
				  : "its window was not found");
	return false;
}

} // namespace BPrivate
