// A short digest of bytes (64 bits, as 16 hex digits): it tells
// versions of one thing apart (a user's store, a display's keymap), and
// nobody gains by forging it.
#ifndef _DIGEST_H
#define _DIGEST_H

#include "String.h"

#include <cstddef>

namespace BPrivate {

BString Digest(const void* bytes, size_t length);

} // namespace BPrivate

#endif
