#include "Utf8.h"

namespace BPrivate {

namespace {

const uint32 kLastCodePoint = 0x10ffff;

// The smallest code point that needs each byte count: anything below it in
// that many bytes is an overlong form, another spelling of a shorter one.
const uint32 kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};

// The marker bits of a lead byte, by byte count.
const uint8 kLeadMarks[] = {0, 0, 0xc0, 0xe0, 0xf0};

bool
IsSurrogate(uint32 codePoint)
{
	return codePoint >= 0xd800 && codePoint <= 0xdfff;
}

// The byte count that a lead byte announces, 0 for a continuation byte
// (0x80-0xBF) or a byte that leads nothing (0xF8-0xFF).
int32
LengthOfLead(uint8 lead)
{
	if (lead < 0x80)
		return 1;
	if (lead < 0xc0)
		return 0;
	if (lead < 0xe0)
		return 2;
	if (lead < 0xf0)
		return 3;
	if (lead < 0xf8)
		return 4;
	return 0;
}

} // namespace

bool
DecodeUtf8(const char* text, size_t length, uint32* codePoint, int32* byteCount,
	uint32 flags)
{
	if (length == 0)
		return false;
	const uint8 lead = text[0];
	const int32 count = LengthOfLead(lead);
	if (count == 0 || length < (size_t)count)
		return false;
	// A lead of two to four bytes keeps 5, 4 or 3 bits of the code point.
	uint32 value = count == 1 ? lead : lead & (0x7f >> count);
	for (int32 i = 1; i < count; i++) {
		const uint8 next = text[i];
		if ((next & 0xc0) != 0x80)
			return false;
		value = value << 6 | (next & 0x3f);
	}
	if (value < kSmallestOfLength[count] || value > kLastCodePoint)
		return false;
	if (IsSurrogate(value) && (flags & kUtf8AllowSurrogates) == 0)
		return false;
	*codePoint = value;
	*byteCount = count;
	return true;
}

int32
EncodeUtf8(uint32 codePoint, char bytes[4], uint32 flags)
{
	if (codePoint > kLastCodePoint)
		return 0;
	if (IsSurrogate(codePoint) && (flags & kUtf8AllowSurrogates) == 0)
		return 0;
	if (codePoint < 0x80) {
		bytes[0] = (char)codePoint;
		return 1;
	}
	const int32 count = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
	for (int32 i = count - 1; i > 0; i--) {
		bytes[i] = (char)(0x80 | (codePoint & 0x3f));
		codePoint >>= 6;
	}
	bytes[0] = (char)(kLeadMarks[count] | codePoint);
	return count;
}

} // namespace BPrivate
