// A changed key as it is written into the server's keyboard: its first
// group gets a type of ours, derived from the key's own type there and
// widened to what the Be tables tell apart (Shift, Caps Lock, the
// level-three shift, Num Lock on the keypad), keeping every modifier its own
// type uses (Num Lock, level five, Alt on Print). A state whose table holds
// a changed cell types that cell; every other state types what the key's
// own type gave it, with the same symbol and action. Every group of the
// keyboard is written, so a key stored once for all groups keeps the change
// in the first. Our type keeps the key's own levels and names what the key
// was (its type, groups, explicit components and modifier map entry), so
// the key can be put back as the desktop had it without reading the layout
// again.
#ifndef _XKB_WIDENED_KEY_H
#define _XKB_WIDENED_KEY_H

#include <functional>
#include <string>
#include <vector>

#include <xkbcommon/xkbcommon.h>

#include <KeymapData.h>

#include "XkbKeyImage.h"

namespace BPrivate {

// The real modifiers that the Be tables stand for on a server's keyboard:
// what its Num Lock and level-three keys set.
struct XkbTableModifiers {
	unsigned numLock = 0;
	unsigned levelThree = 0;

	static XkbTableModifiers Of(XkbDescPtr keyboard);
	// The same of a compiled keymap.
	static XkbTableModifiers Of(xkb_keymap* keymap);
	// The Be table 1-8 that the real modifiers `state` select.
	int TableOfState(unsigned state, bool keypad) const;
};

// What a key is to become.
struct XkbKeyChange {
	bool keypad = false;
	// Bit t - 1 for each table t whose cell changed, and its keysym.
	unsigned changedTables = 0;
	KeySym tableSyms[8] = {};
	// A key taking a role: one level of that keysym, action and modifier.
	bool takesRole = false;
	KeySym roleSym = NoSymbol;
	XkbAction roleAction = {};
	unsigned char roleModifiers = 0;
	// The server's key held no group: it is changed as one level of
	// nothing in group 1, and put back with none.
	bool keyWasEmpty = false;
};

// What key `key` is to become where `result` differs from `base`; false
// when it types as the base does.
bool ChangeOfKey(const KeymapData& base, const KeymapData& result, uint8 key,
	const XkbTableModifiers& modifiers, XkbKeyChange* change);

// A key's own type as the widening reads it: the real modifiers it looks
// at, its number of levels, and for each state of the eight real modifiers
// the level (0-based) it selects and the modifiers it leaves unconsumed.
struct XkbOwnType {
	unsigned mask = 0;
	int levels = 1;
	int level[256] = {};
	unsigned preserve[256] = {};

	static XkbOwnType Of(const XkbKeyTypeRec& type);
	// The type of the key's first group in a compiled keymap; one level of
	// nothing for a key without groups.
	static XkbOwnType Of(xkb_keymap* keymap, xkb_keycode_t keycode);
};

// Where the levels of a widened key go: the key's own levels from `start`
// on, and one for each changed table t at extra[t - 1] (-1 for none).
struct XkbLevelLayout {
	// The server's keys (kLeadFirst): a changed normal table or a role
	// takes the first level, which X's core protocol reads as the key's
	// symbol, and the own levels follow it. The option's (kOwnInPlace):
	// libxkbcommon merges a key onto the desktop's level by level, so the
	// own levels keep their places and every changed table, the normal one
	// too, gets a level after them.
	enum Order { kLeadFirst, kOwnInPlace };

	XkbLevelLayout(
		int ownLevels, unsigned changedTables, bool takesRole, Order order);

	int start;
	int extra[8];
	int count;
};

// A key type as it is added to the server (or written into the option).
struct XkbTypeSpec {
	std::string name;
	unsigned mask = 0;
	int levels = 0;
	std::vector<XkbKTMapEntryRec> entries;
	std::vector<unsigned> preserve;
	std::vector<std::string> levelNames;

	bool SameAs(const XkbKeyTypeRec& type) const;
};

bool IsWidenedTypeName(const std::string& name);

// The level of `type` that the real modifiers `state` select, and the
// modifiers it leaves unconsumed there.
int LevelOfState(const XkbKeyTypeRec& type, unsigned state, unsigned* preserve);

// The levels and map of a widened type (no name, no level names): every
// state of its modifiers where the change's table holds a changed cell
// selects that table's level, every other one its own level.
XkbTypeSpec WidenedSpec(const XkbOwnType& own, const XkbLevelLayout& layout,
	const XkbKeyChange& change, const XkbTableModifiers& modifiers);

// The type and the image of `original` changed by `change` (`ownLevels`
// being the levels of its first group's type); the image's first group uses
// type index `typeIndex`, which the caller finds or adds for the type that
// WidenedType gives; `own` is the type of the original's first group
// (XkbOwnType::Of).
XkbTypeSpec WidenedType(const XkbOwnType& own, const std::string& ownTypeName,
	const std::vector<std::string>& levelNames, const XkbKeyImage& original,
	const XkbKeyChange& change, const XkbTableModifiers& modifiers);
XkbKeyImage WidenedImage(const XkbKeyImage& original, int ownLevels,
	int keyboardGroups, const XkbKeyChange& change, int typeIndex);

// The key as it was before it got the widened type `typeName`; false when
// the server no longer has the type named there with its number of levels.
// `findType` gives a type's index by name and levels, -1 for none.
typedef std::function<int(const std::string& name, int levels)> TypeFinder;
bool OriginalImage(const XkbKeyImage& current, const std::string& typeName,
	const TypeFinder& findType, XkbKeyImage* original);

// The parts of a widened type's name.
struct XkbWidenedName {
	std::string ownType;
	int ownLevels = 0;
	unsigned changedTables = 0;
	bool takesRole = false;
	bool hadActions = false;
	unsigned explicitParts = 0;
	int groups = 0;
	unsigned outOfRange = 0;
	unsigned modifiers = 0;

	std::string Text() const;
	bool Parse(const std::string& text);
};

} // namespace BPrivate

#endif
