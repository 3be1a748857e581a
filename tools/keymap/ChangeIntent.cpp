/*
 * Keeps a single line, "from " and a digest, in a file named after the store's path. Begin writes
 * it, End unlinks it and From parses it back. Exists looks only for the directory entry, so a
 * damaged record still counts as present while From gives an empty string.
 */
#include "ChangeIntent.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <FileReplacing.h>
#include <ReadLimited.h>

using namespace BPrivate;

namespace {

const char kFromField[] = "from ";

} // namespace

ChangeIntent::ChangeIntent(const KeymapStore& store) :
	fPath(store.Path() + ".intent")
{
}

bool
ChangeIntent::Exists() const
{
	struct stat info;
	return lstat(fPath.String(), &info) == 0;
}

BString
ChangeIntent::From() const
{
	// O_NONBLOCK keeps the open from hanging on a FIFO, and O_NOFOLLOW refuses a symbolic link.
	int fd =
		open(fPath.String(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
	BString text;
	int result = fd >= 0 ? ReadLimited(fd, 256, &text) : errno;
	if (fd >= 0)
		close(fd);
	int32 length = strlen(kFromField);
	// At least one digest character and the final newline are required, so a line cut short is
	// rejected: "from ab\n" gives "ab", "from ab" nothing.
	if (result != 0 || text.Length() < length + 1
		|| strncmp(text.String(), kFromField, length) != 0
		|| text.ByteAt(text.Length() - 1) != '\n')
		return BString();
	return BString(text.String() + length, text.Length() - length - 1);
}

status_t
ChangeIntent::Begin(const BString& fromDigest, BString* error)
{
	int result =
		ReplaceFileUnsynced(fPath, BString(kFromField) << fromDigest << "\n");
	if (result == 0)
		return B_OK;
	*error = BString("cannot write ") << fPath << ": " << strerror(result);
	return B_ERROR;
}

// A record left behind after all costs one needless recovery, so its
// removal is not waited on to reach the disk.
void
ChangeIntent::End()
{
	unlink(fPath.String());
}
