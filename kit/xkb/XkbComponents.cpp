/*
 * Cuts the quoted include text of four sections out of printed output, so xkb_types { include
 * "complete" }; yields complete. Each field is cleared before its search, and a false result can
 * leave some filled.
 */
#include "XkbComponents.h"

#include <cstring>

namespace BPrivate {

namespace {

// Characters of component names ("pc+us+ru:2+inet(evdev)"); nothing that
// could end the quoted include it is written back into.
bool
IsComponentText(const BString& text)
{
	for (int32 i = 0; i < text.Length(); i++) {
		char c = text.ByteAt(i);
		// Without the cast, a UTF-8 byte such as 0xC3 is negative where char is signed and would
		// be refused.
		if (c == '"' || c == '\\' || c == '\0' || (unsigned char)c < 0x20)
			return false;
	}
	return text.Length() > 0;
}

} // namespace

bool
XkbComponents::Parse(const BString& printed)
{
	struct Section {
		const char* keyword;
		BString* value;
	};
	const Section sections[] = {{"xkb_types", &types}, {"xkb_compat", &compat},
		{"xkb_symbols", &symbols}, {"xkb_geometry", &geometry}};
	for (const Section& section : sections) {
		*section.value = "";
		const char* found = strstr(printed.String(), section.keyword);
		const char* include =
			found != nullptr ? strstr(found, "include \"") : nullptr;
		const char* lineEnd =
			found != nullptr ? strchrnul(found, '\n') : nullptr;
		// An include beyond this line belongs to a later section, so this field stays empty.
		if (include == nullptr || include > lineEnd)
			continue;
		const char* start = include + strlen("include \"");
		const char* end = strchr(start, '"');
		if (end != nullptr && end < lineEnd)
			section.value->SetTo(start, end - start);
	}
	return IsComponentText(types) && IsComponentText(compat)
		&& IsComponentText(symbols)
		&& (geometry.Length() == 0 || IsComponentText(geometry));
}

} // namespace BPrivate
