#include "Digest.h"

#include <cstdio>

namespace BPrivate {

BString
Digest(const void* bytes, size_t length)
{
	uint64 hash = 14695981039346656037ull;
	for (size_t i = 0; i < length; i++)
		hash = (hash ^ ((const uint8*)bytes)[i]) * 1099511628211ull;
	char text[24];
	snprintf(text, sizeof(text), "%016llx", (unsigned long long)hash);
	return BString(text);
}

} // namespace BPrivate
