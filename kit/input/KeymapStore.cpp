#include "KeymapStore.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "KeymapData.h"
#include "ReadLimited.h"

namespace BPrivate {

namespace {

BString ConfigHome()
{
	const char* xdg = getenv("XDG_CONFIG_HOME");
	if (xdg != nullptr && xdg[0] == '/')
		return BString(xdg);
	const char* home = getenv("HOME");
	if (home == nullptr || home[0] == '\0') {
		struct passwd* entry = getpwuid(getuid());
		home = entry != nullptr ? entry->pw_dir : "/";
	}
	BString path(home);
	return path << "/.config";
}

// mkdir -p, new folders private to the user.
int MakeFolders(const BString& folder)
{
	BString path(folder);
	for (int32 i = 1; i <= path.Length(); i++) {
		if (i < path.Length() && path.ByteAt(i) != '/')
			continue;
		BString prefix(path.String(), i);
		if (mkdir(prefix.String(), 0700) != 0 && errno != EEXIST)
			return errno;
	}
	return 0;
}

int WriteAll(int fd, const BString& text)
{
	const char* data = text.String();
	size_t left = text.Length();
	while (left > 0) {
		ssize_t written = write(fd, data, left);
		if (written < 0 && errno == EINTR)
			continue;
		if (written < 0)
			return errno;
		data += written;
		left -= written;
	}
	return 0;
}

int SyncFolder(const BString& folder)
{
	int fd = open(folder.String(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return errno;
	int result = fsync(fd) == 0 ? 0 : errno;
	close(fd);
	return result;
}

void CrashIfTestAsks()
{
	const char* crash = getenv("ZORVEL_KEYMAP_TEST_CRASH");
	if (crash != nullptr && strcmp(crash, "after-temp") == 0)
		raise(SIGKILL);
}

}	// namespace

KeymapStore::KeymapStore()
	:
	KeymapStore(ConfigHome() << "/zorvel")
{
}

KeymapStore::KeymapStore(const BString& folder)
	:
	fFolder(folder),
	fPath(folder + "/system.keymap")
{
}

status_t KeymapStore::Read(BString* text, BString* error) const
{
	int fd = open(fPath.String(), O_RDONLY | O_CLOEXEC);
	if (fd < 0 && (errno == ENOENT || errno == ENOTDIR))
		return B_ENTRY_NOT_FOUND;
	int result = fd < 0 ? errno : ReadLimited(fd, kKeymapSourceMaxBytes, text);
	if (fd >= 0)
		close(fd);
	if (result == 0)
		return B_OK;
	*error = result == EFBIG ? "over 1 MiB" : strerror(result);
	return B_ERROR;
}

status_t KeymapStore::Replace(const BString& text, BString* error) const
{
	int result = MakeFolders(fFolder);
	int lock = -1;
	if (result == 0) {
		BString lockPath(fFolder + "/system.keymap.lock");
		lock = open(lockPath.String(),
			O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
		if (lock < 0 || flock(lock, LOCK_EX) != 0)
			result = errno;
	}
	if (result == 0)
		result = WriteReplacing(text);
	if (lock >= 0)
		close(lock);
	if (result == 0)
		return B_OK;
	*error = "cannot write ";
	*error << fPath << ": " << strerror(result);
	return B_ERROR;
}

int KeymapStore::WriteReplacing(const BString& text) const
{
	BString pattern(fFolder + "/.system.keymap.XXXXXX");
	char* tempPath = strdup(pattern.String());
	if (tempPath == nullptr)
		return ENOMEM;
	int result = 0;
	int fd = mkostemp(tempPath, O_CLOEXEC);
	if (fd < 0)
		result = errno;
	if (result == 0)
		result = WriteAll(fd, text);
	if (result == 0 && fsync(fd) != 0)
		result = errno;
	if (fd >= 0 && close(fd) != 0 && result == 0)
		result = errno;
	if (result == 0) {
		CrashIfTestAsks();
		if (rename(tempPath, fPath.String()) != 0)
			result = errno;
	}
	if (result != 0 && fd >= 0)
		unlink(tempPath);
	free(tempPath);
	return result == 0 ? SyncFolder(fFolder) : result;
}

}	// namespace BPrivate
