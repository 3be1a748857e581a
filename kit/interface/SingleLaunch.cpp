#include "SingleLaunch.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <EscapedText.h>
#include <FileReplacing.h>
#include <ReadLimited.h>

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

// The process that holds the lock, as it wrote itself there; 0 when unknown.
pid_t
HolderOf(int descriptor)
{
	BString text;
	if (lseek(descriptor, 0, SEEK_SET) != 0
		|| ReadLimited(descriptor, 32, &text) != 0)
		return 0;
	const long pid = strtol(text.String(), nullptr, 10);
	return pid > 0 ? (pid_t)pid : 0;
}

// The holder's process id, padded to one length, so that each holder
// writes it over the last one's in place: a truncation (a size change at
// all) is a journal transaction, which a busy disk makes the first window
// wait for by milliseconds.
const int kHolderLength = 12;

void
WriteHolder(int descriptor, off_t size)
{
	char text[kHolderLength + 1];
	snprintf(text, sizeof(text), "%-*d\n", kHolderLength - 1, (int)getpid());
	if ((size > kHolderLength && ftruncate(descriptor, kHolderLength) != 0)
		|| pwrite(descriptor, text, kHolderLength, 0) != kHolderLength)
		return; // the second launch then finds no window to raise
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
	if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
		// Held, and the descriptor kept open, until the process ends.
		WriteHolder(descriptor, info.st_size);
		return true;
	}
	if (errno != EWOULDBLOCK) {
		*note = BString("cannot take the launch lock ")
			<< EscapedText(path) << ": " << strerror(errno);
		close(descriptor);
		return true;
	}
	const pid_t holder = HolderOf(descriptor);
	close(descriptor);
	const bool shown =
		holder != 0 && ActivateWindowOf(holder, title, kActivationTimeoutMs);
	*note = BString("already running on display ")
		<< EscapedText(display) << " (process " << (int32)holder << "); "
		<< (shown ? "its window was brought to the front"
				  : "its window was not found");
	return false;
}

} // namespace BPrivate
