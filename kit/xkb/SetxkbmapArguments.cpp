#include "SetxkbmapArguments.h"

namespace BPrivate {

// "-option" with an empty value first, or setxkbmap adds the options to
// those already set.
SetxkbmapArguments::SetxkbmapArguments(
	const BString& display, const XkbRuleNames& names)
{
	Add("-display", display);
	Add("-rules", names.rules);
	Add("-model", names.model);
	Add("-layout", names.layout);
	Add("-variant", names.variant);
	fArguments[fCount++] = "-option";
	fArguments[fCount++] = "";
	Add("-option", names.options);
	fArguments[fCount] = nullptr;
}

void
SetxkbmapArguments::Add(const char* option, const BString& value)
{
	if (value.Length() == 0)
		return;
	fArguments[fCount++] = option;
	fArguments[fCount++] = value.String();
}

} // namespace BPrivate
