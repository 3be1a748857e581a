// The XKB components that a desktop's rules names stand for, as
// `setxkbmap -print` gives them: the include statement of each section.
#ifndef _XKB_COMPONENTS_H
#define _XKB_COMPONENTS_H

#include <String.h>

namespace BPrivate {

struct XkbComponents {
	BString types;
	BString compat;
	BString symbols;
	BString geometry; // may stay empty

	// Reads the output of `setxkbmap -print`: one `xkb_<section> { include
	// "<components>" };` line per section. False unless types, compat and
	// symbols are all there and hold only component names. (The keycodes
	// are taken as libxkbcommon compiled them, with their range moved.)
	[[nodiscard]] bool Parse(const BString& printed);
};

} // namespace BPrivate

#endif
