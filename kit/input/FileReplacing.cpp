#include "FileReplacing.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {

namespace {

int
WriteAll(int fd, const BString& text)
{
	const char* data = text.String();
	size_t left = text.Length();
	while (left > 0) {
		ssize_t written = write(fd, data, left);
		if (written < 0 && errno == EINTR)
			continue;
		if (written <= 0)
			return written < 0 ? errno : EIO;
		data += written;
		left -= written;
	}
	return 0;
}

int
SyncFolder(const BString& folder)
{
	int fd = open(folder.String(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd < 0)
		return errno;
	int result = fsync(fd) == 0 ? 0 : errno;
	close(fd);
	return result;
}

// $<variable> when it is an absolute path, else `fallback` in the home
// folder.
BString
XdgFolder(const char* variable, const char* fallback)
{
	const char* xdg = getenv(variable);
	if (xdg != nullptr && xdg[0] == '/')
		return BString(xdg);
	const char* home = getenv("HOME");
	if (home == nullptr || home[0] == '\0') {
		struct passwd* entry = getpwuid(getuid());
		home = entry != nullptr ? entry->pw_dir : "/";
	}
	BString path(home);
	return path << '/' << fallback;
}

} // namespace

BString
ConfigHome()
{
	return XdgFolder("XDG_CONFIG_HOME", ".config");
}

BString
CacheHome()
{
	return XdgFolder("XDG_CACHE_HOME", ".cache");
}

int
MakeFolders(const BString& folder)
{
	// Each prefix that ends before a slash or at the end of the path is created in turn: "/a/b"
	// makes "/a" at i = 2 and "/a/b" at i = 4. Starting at 1 skips the leading slash.
	for (int32 i = 1; i <= folder.Length(); i++) {
		if (i < folder.Length() && folder.ByteAt(i) != '/')
			continue;
		BString prefix(folder.String(), i);
		if (mkdir(prefix.String(), 0700) != 0 && errno != EEXIST)
			return errno;
	}
	return 0;
}

int
ForeignOwnerForRoot(const BString& folder)
{
	if (geteuid() != 0)
		return -1;
	// The folder, or the nearest of its parents that is there.
	for (std::string path(folder.String()); !path.empty(); path.erase(
			 path.rfind('/') != std::string::npos ? path.rfind('/') : 0)) {
		struct stat info;
		if (lstat(path.c_str(), &info) == 0)
			return info.st_uid != 0 ? int(info.st_uid) : -1;
	}
	return -1;
}

void
RemoveStaleTemporaries(const BString& path)
{
	const char* slash = strrchr(path.String(), '/');
	if (slash == nullptr)
		return;
	// For /c/keys this searches /c for names starting with ".keys."; the final dot keeps the
	// temporaries of a file called keys2 out.
	RemoveStaleFiles(BString(path.String(), slash - path.String()),
		BString(".") << (slash + 1) << ".");
}

void
RemoveStaleFiles(const BString& folder, const BString& prefix)
{
	DIR* entries = opendir(folder.String());
	if (entries == nullptr)
		return;
	time_t old = time(nullptr) - 60;
	while (dirent* entry = readdir(entries)) {
		if (strncmp(entry->d_name, prefix.String(), prefix.Length()) != 0)
			continue;
		struct stat info;
		if (fstatat(dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW)
				== 0
			&& S_ISREG(info.st_mode) && info.st_uid == geteuid()
			&& info.st_mtime < old)
			unlinkat(dirfd(entries), entry->d_name, 0);
	}
	closedir(entries);
}

int
WriteNewFile(const BString& path, const BString& text)
{
	int fd = open(path.String(),
		O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
	if (fd < 0)
		return errno;
	int result = WriteAll(fd, text);
	if (close(fd) != 0 && result == 0)
		result = errno;
	return result;
}

namespace {

// Puts `temp` at `path` for a hand-off file, which is not fsync'ed and is
// written on the way to a change. ext4 writes such a file out at once when
// it is renamed over another (auto_da_alloc), which costs the change a few
// hundred microseconds; swapping the two names and removing the old file
// does not, and the path still holds the old file or the new one
// throughout. Where there is nothing to swap with (no file at the path, or
// a file system without the exchange) it is a rename.
int
PutInPlace(const char* temp, const char* path)
{
	if (renameat2(AT_FDCWD, temp, AT_FDCWD, path, RENAME_EXCHANGE) != 0)
		return rename(temp, path) == 0 ? 0 : errno;
	// The old file may be gone already: a writer of the same path that
	// removes stale temporaries takes one that is old enough.
	if (unlink(temp) == 0 || errno == ENOENT)
		return 0;
	// A folder at the path, which a rename would not have replaced: put
	// it back.
	const int result = errno;
	(void)renameat2(AT_FDCWD, temp, AT_FDCWD, path, RENAME_EXCHANGE);
	return result;
}

// The one writer behind both: `durable` fsyncs the file before the rename
// and the folder after it; `descriptor`, when given, keeps the file open.
int
Replace(const BString& path, const BString& text, bool durable,
	void (*beforeRename)(), int* descriptor)
{
	const char* slash = strrchr(path.String(), '/');
	if (slash == nullptr)
		return EINVAL;
	BString folder(path.String(), slash - path.String());
	std::string temp =
		std::string(folder.String()) + "/." + (slash + 1) + ".XXXXXX";
	int result = 0;
	int fd = mkostemp(temp.data(), O_CLOEXEC);
	if (fd < 0)
		result = errno;
	if (result == 0)
		result = WriteAll(fd, text);
	if (result == 0 && durable && fsync(fd) != 0)
		result = errno;
	const bool keep = descriptor != nullptr && result == 0;
	if (fd >= 0 && !keep && close(fd) != 0 && result == 0)
		result = errno;
	if (result == 0) {
		if (beforeRename != nullptr)
			beforeRename();
		if (keep)
			result = PutInPlace(temp.c_str(), path.String());
		else if (rename(temp.c_str(), path.String()) != 0)
			result = errno;
	}
	if (result != 0 && fd >= 0) {
		unlink(temp.c_str());
		if (keep)
			close(fd);
	}
	if (result == 0 && keep)
		*descriptor = fd;
	return result == 0 && durable ? SyncFolder(folder) : result;
}

} // namespace

int
ReplaceFile(const BString& path, const BString& text, void (*beforeRename)())
{
	return Replace(path, text, true, beforeRename, nullptr);
}

int
ReplaceFileUnsynced(const BString& path, const BString& text)
{
	return Replace(path, text, false, nullptr, nullptr);
}

int
ReplaceFileKeepingOpen(
	const BString& path, const BString& text, int* descriptor)
{
	return Replace(path, text, false, nullptr, descriptor);
}

} // namespace BPrivate
