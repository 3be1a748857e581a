// A lock between processes on a file of the config folder: an flock on a
// lock file of its own, taken within a bounded wait.
#ifndef _FILE_LOCK_H
#define _FILE_LOCK_H

#include <String.h>

namespace BPrivate {

// Takes an exclusive flock on the regular file `path`, made private to the
// user where it is missing; its folder must exist. Nothing blocks: a link
// is not followed, a FIFO or device is not waited on, and another holder is
// waited for at most `timeoutMs`. Returns the descriptor to close (which
// lets the lock go), or -1 with *result the errno: ELOOP or EINVAL for
// something other than a regular file, ETIMEDOUT when the lock stayed held.
[[nodiscard]] int LockFileWithin(
	const BString& path, int timeoutMs, int* result);

} // namespace BPrivate

#endif
