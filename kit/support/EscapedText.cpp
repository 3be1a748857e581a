/*
 * Makes text printable: control characters and bytes that do not decode become \xHH, and
 * backslashes are doubled, so an escape cannot be confused with the same characters in the text.
 */
#include "EscapedText.h"

#include <cstdio>

#include "Utf8.h"

namespace BPrivate {

namespace {

bool
IsControl(uint32 c)
{
	return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

void
AppendEscaped(BString& text, const char* bytes, int32 count)
{
	for (int32 i = 0; i < count; i++) {
		char escaped[8];
		// The cast stops a negative char from printing as FFFFFFC2 instead of C2.
		snprintf(escaped, sizeof(escaped), "\\x%02X", (uint8)bytes[i]);
		text << escaped;
	}
}

} // namespace

BString
EscapedText(const BString& text)
{
	BString result;
	const char* at = text.String();
	const char* end = at + text.Length();
	while (at < end) {
		uint32 c = 0;
		int32 count = 1;
		bool character = DecodeUtf8(at, end - at, &c, &count);
		if (!character || IsControl(c))
			AppendEscaped(result, at, character ? count : 1);
		else if (c == '\\')
			result << "\\\\";
		else
			result.Append(at, count);
		// After a bad byte, decoding resumes at the very next one.
		at += character ? count : 1;
	}
	return result;
}

} // namespace BPrivate
