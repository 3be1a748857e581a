/*
 * Decodes one sequence from its lead byte, passing the continuation bytes only once all have been
 * checked.
 */
#include "Utf8.h"

namespace BPrivate {

uint32 NextCodePoint(const char*& text, const char* end)
{
	// Read before `end` is looked at: the caller must have at least one byte left.
	const uint8 first = (uint8)*text++;
	if (first < 0x80)
		return first;
	int32 more = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : first >= 0xc0 ? 1 : -1;
	if (more < 0 || end - text < more)
		return 0xfffd;
	uint32 codePoint = first & (0x3f >> more);
	for (int32 i = 0; i < more; i++) {
		const uint8 next = (uint8)text[i];
		if ((next & 0xc0) != 0x80)
			return 0xfffd;
		codePoint = codePoint << 6 | (next & 0x3f);
	}
	text += more;
	return codePoint;
}

}	// namespace BPrivate
