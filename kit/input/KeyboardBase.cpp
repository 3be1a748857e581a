/*
 * Records the name of a base layout as a comment line in keymap source text and reads it back.
 * WithBaseLine and SplitBaseLine share kBaseLinePrefix, so a change to it leaves lines in older
 * texts unrecognised.
 */
#include "KeyboardBase.h"

#include <cstring>

namespace BPrivate {

const char kBuiltInBaseName[] = "built-in";
const char kBaseLinePrefix[] = "# Base: ";

bool
KeyboardBase::HasKeysyms() const
{
	for (const auto& key : keysyms) {
		for (uint32 keysym : key) {
			if (keysym != 0)
				return true;
		}
	}
	return false;
}

BString
BaseLine(const BString& name)
{
	return BString(kBaseLinePrefix) << name;
}

BString
WithBaseLine(const BString& text, const BString& name)
{
	const char* start = text.String();
	const char* lineEnd = strchr(start, '\n');
	// The number of bytes that stay ahead of the base line: 4 for a text starting with "#!x" and a
	// line feed, 0 without a script line.
	size_t first = strncmp(start, "#!", 2) == 0 && lineEnd != nullptr
		? lineEnd + 1 - start
		: 0;
	BString result(start, first);
	result << BaseLine(name) << "\n";
	result.Append(start + first, text.Length() - first);
	return result;
}

bool
SplitBaseLine(const BString& text, BString* name, BString* rest)
{
	bool found = false;
	*rest = "";
	size_t prefixLength = strlen(kBaseLinePrefix);
	const char* line = text.String();
	const char* end = line + text.Length();
	while (line < end) {
		const char* next = (const char*)memchr(line, '\n', end - line);
		next = next != nullptr ? next + 1 : end;
		if (size_t(next - line) > prefixLength
			&& memcmp(line, kBaseLinePrefix, prefixLength) == 0) {
			if (!found) {
				// Line feed and carriage return are both cut, so the name is the same from a file
				// with CRLF line ends.
				const char* nameEnd = next[-1] == '\n' ? next - 1 : next;
				if (nameEnd > line && nameEnd[-1] == '\r')
					nameEnd--;
				name->SetTo(line + prefixLength, nameEnd - line - prefixLength);
			}
			found = true;
		} else
			rest->Append(line, next - line);
		line = next;
	}
	// When this is false, *name still has the value the caller gave it.
	return found;
}

} // namespace BPrivate
