/*
 * Converts the five rules names to one line of key=value fields and back, and checks their
 * characters. Writing, parsing and checking all walk kFields, and kFieldNames runs parallel to it,
 * so the two arrays must keep the same order and length.
 */
#include "XkbRuleNames.h"

#include <cstring>

namespace BPrivate {

namespace {

const char* const kFieldNames[] = {
	"rules", "model", "layout", "variant", "options"};

BString XkbRuleNames::*const kFields[] = {&XkbRuleNames::rules,
	&XkbRuleNames::model, &XkbRuleNames::layout, &XkbRuleNames::variant,
	&XkbRuleNames::options};

bool
IsSafeName(const BString& name)
{
	if (name.ByteAt(0) == '-')
		return false;
	const char* allowed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
						  "0123456789_-+,:().";
	for (int32 i = 0; i < name.Length(); i++) {
		// strchr also matches the terminator of the allowed string, so a NUL byte has to be
		// refused separately.
		if (name.ByteAt(i) == '\0'
			|| strchr(allowed, name.ByteAt(i)) == nullptr)
			return false;
	}
	return name.Length() <= 1024;
}

const char*
OrNull(const BString& text)
{
	return text.Length() > 0 ? text.String() : nullptr;
}

} // namespace

BString
XkbRuleNames::BaseName() const
{
	BString name;
	for (int32 i = 0; i < 5; i++)
		name << (i > 0 ? " " : "") << kFieldNames[i] << "="
			 << this->*kFields[i];
	return name;
}

bool
XkbRuleNames::FromBaseName(const BString& name, XkbRuleNames* names)
{
	XkbRuleNames read;
	const char* position = name.String();
	for (int32 i = 0; i < 5; i++) {
		size_t length = strlen(kFieldNames[i]);
		if (strncmp(position, kFieldNames[i], length) != 0
			|| position[length] != '=')
			return false;
		position += length + 1;
		// With no further space strchrnul returns the end of the text, which closes the last
		// field; "variant= " gives an empty value.
		const char* end = strchrnul(position, ' ');
		(read.*kFields[i]).SetTo(position, end - position);
		position = end;
		if (i < 4 && *position++ != ' ')
			return false;
	}
	// *names is assigned only after this check, so a failed parse leaves the caller's value
	// untouched.
	if (*position != '\0' || !read.IsSafe())
		return false;
	*names = read;
	return true;
}

bool
XkbRuleNames::IsSafe() const
{
	for (BString XkbRuleNames::*field : kFields) {
		if (!IsSafeName(this->*field))
			return false;
	}
	return rules.Length() > 0 && layout.Length() > 0;
}

// The pointers borrow from this object's strings and hold only while it lives unchanged.
xkb_rule_names
XkbRuleNames::ForXkbcommon() const
{
	return xkb_rule_names{OrNull(rules), OrNull(model), OrNull(layout),
		OrNull(variant), OrNull(options)};
}

} // namespace BPrivate
