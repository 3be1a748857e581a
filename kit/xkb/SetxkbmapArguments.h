// The arguments of setxkbmap for a desktop's rules names.
#ifndef _SETXKBMAP_ARGUMENTS_H
#define _SETXKBMAP_ARGUMENTS_H

#include "XkbRuleNames.h"

namespace BPrivate {

class SetxkbmapArguments {
public:
	// The names must outlive the arguments.
	SetxkbmapArguments(const BString& display, const XkbRuleNames& names);

	// Null-terminated, without argv[0].
	const char* const* Arguments() const { return fArguments; }

private:
	void Add(const char* option, const BString& value);

	const char* fArguments[20];
	int32 fCount = 0;
};

} // namespace BPrivate

#endif
