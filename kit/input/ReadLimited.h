// Reading a whole descriptor with a cap on its size.
#ifndef _READ_LIMITED_H
#define _READ_LIMITED_H

#include <String.h>

namespace BPrivate {

// Reads fd to its end into *text. Returns 0, EFBIG when there are more than
// `limit` bytes (text then holds limit + 1 bytes), or the errno of a failed
// read.
[[nodiscard]] int ReadLimited(int fd, size_t limit, BString* text);

} // namespace BPrivate

#endif
