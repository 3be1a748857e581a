// One key as an X server's keyboard holds it: the type, keysyms and actions
// of each of its groups, what happens past its last group, its explicit
// components and its modifier map entry. Read from a client-side copy of the
// server's keyboard and written back into it, so that a key can be saved,
// changed and put back exactly.
#ifndef _XKB_KEY_IMAGE_H
#define _XKB_KEY_IMAGE_H

#include <vector>

#include <X11/XKBlib.h>

namespace BPrivate {

struct XkbKeyImage {
	int groups = 0;
	// The out-of-range handling of XkbKeyGroupInfo (its group count aside).
	unsigned char outOfRange = 0;
	int types[XkbNumKbdGroups] = {};
	// Per group, one keysym (and, where the key has actions, one action)
	// for each level of that group's type.
	std::vector<KeySym> syms[XkbNumKbdGroups];
	std::vector<XkbAction> actions[XkbNumKbdGroups];
	bool hasActions = false;
	unsigned char explicitParts = 0;
	unsigned char modifiers = 0;

	static XkbKeyImage Read(XkbDescPtr keyboard, int keycode);
	// Into `keyboard`, for XkbChangeMap with `changes` (one key at a time:
	// see XkbKeyUpdater).
	void Write(
		XkbDescPtr keyboard, int keycode, XkbMapChangesPtr changes) const;

	// The group that group `group` (0-based) of the keyboard reaches on
	// this key.
	int EffectiveGroup(int group) const;

	// The same key on the server: a group's levels past the end of the
	// shorter of the two count as the padding that Write() gives them.
	bool operator==(const XkbKeyImage& other) const;
};

} // namespace BPrivate

#endif
