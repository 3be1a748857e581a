#include "Digest.h"

#include <cstdio>
#include <cstring>

namespace BPrivate {

namespace {

const uint64 kMultiplier = 0x9e3779b97f4a7c15ull;
const uint64 kFinalMultiplier = 0xff51afd7ed558ccdull;

} // namespace

// Eight bytes a step, each step's product folded back onto its low half:
// a byte at a time (FNV-1a) took as long as reading the store did.
BString
Digest(const void* bytes, size_t length)
{
	const uint8* data = (const uint8*)bytes;
	uint64 hash = 14695981039346656037ull ^ length;
	size_t position = 0;
	for (; position + 8 <= length; position += 8) {
		uint64 word;
		memcpy(&word, data + position, sizeof(word));
		hash = (hash ^ word) * kMultiplier;
		hash ^= hash >> 32;
	}
	for (; position < length; position++) {
		hash = (hash ^ data[position]) * kMultiplier;
		hash ^= hash >> 32;
	}
	hash ^= hash >> 33;
	hash *= kFinalMultiplier;
	hash ^= hash >> 33;
	char text[24];
	snprintf(text, sizeof(text), "%016llx", (unsigned long long)hash);
	return BString(text);
}

} // namespace BPrivate
