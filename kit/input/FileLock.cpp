/*
 * Takes an exclusive lock on a file by polling, so that the wait has an end.
 */
#include "FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BPrivate {

namespace {

const int kPollMs = 10;

// The first try comes before any sleep, so a timeout of 0 tries once; 20 tries at 0, 10 and 20 ms,
// then gives ETIMEDOUT.
int
FlockWithin(int fd, int timeoutMs)
{
	for (int waited = 0;; waited += kPollMs) {
		if (flock(fd, LOCK_EX | LOCK_NB) == 0)
			return 0;
		if (errno != EWOULDBLOCK && errno != EINTR)
			return errno;
		if (waited >= timeoutMs)
			return ETIMEDOUT;
		usleep(kPollMs * 1000);
	}
}

} // namespace

int
LockFileWithin(const BString& path, int timeoutMs, int* result)
{
	const int lock = open(path.String(),
		O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
	struct stat info;
	if (lock < 0 || fstat(lock, &info) != 0)
		*result = errno;
	else if (!S_ISREG(info.st_mode))
		*result = EINVAL;
	else
		*result = FlockWithin(lock, timeoutMs);
	if (*result == 0)
		return lock;
	// The errno is already saved in *result, so close() cannot overwrite it.
	if (lock >= 0)
		close(lock);
	return -1;
}

} // namespace BPrivate
