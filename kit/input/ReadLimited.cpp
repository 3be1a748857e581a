/*
 * Appends a descriptor's bytes chunk by chunk until the end, an error or more than the limit.
 */
#include "ReadLimited.h"

#include <cerrno>
#include <unistd.h>

namespace BPrivate {

int
ReadLimited(int fd, size_t limit, BString* text)
{
	*text = "";
	char buffer[65536];
	while ((size_t)text->Length() <= limit) {
		ssize_t count = read(fd, buffer, sizeof(buffer));
		if (count < 0 && errno == EINTR)
			continue;
		if (count < 0)
			return errno;
		if (count == 0)
			return 0;
		text->Append(buffer, count);
	}
	// The last chunk can overshoot the limit by nearly a whole buffer.
	text->Truncate(limit + 1);
	return EFBIG;
}

} // namespace BPrivate
