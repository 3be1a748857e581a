// The rules names that pick a desktop's keyboard (rules, model, layouts,
// variants, options: the root window's _XKB_RULES_NAMES, as setxkbmap and
// the desktop's settings write them), and their one-line form in a base's
// name.
#ifndef _XKB_RULE_NAMES_H
#define _XKB_RULE_NAMES_H

#include <xkbcommon/xkbcommon.h>

#include <String.h>

namespace BPrivate {

struct XkbRuleNames {
	BString rules;
	BString model;
	BString layout;
	BString variant;
	BString options;

	// "rules=evdev model=pc105 layout=us,ru variant=, options=ctrl:nocaps"
	BString BaseName() const;
	// Reads that form back; false for any other text or unsafe names.
	[[nodiscard]] static bool FromBaseName(
		const BString& name, XkbRuleNames* names);

	// Names are handed to setxkbmap as arguments and to libxkbcommon as file
	// names: only the characters XKB names use, none that starts with '-'
	// (an option to setxkbmap), rules and layout not empty.
	bool IsSafe() const;

	xkb_rule_names ForXkbcommon() const;
	bool operator==(const XkbRuleNames& other) const = default;
};

} // namespace BPrivate

#endif
