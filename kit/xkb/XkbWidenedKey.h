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

#include "XkbKeyImage.h"

namespace BPrivate {

// The real modifiers that the Be tables stand for on a server's keyboard:
// what its Num Lock and level-three keys set.
struct XkbTableModifiers {
	unsigned numLock = 0;
	unsigned levelThree = 0;

	static XkbTableModifiers Of(XkbDescPtr keyboard);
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

// A key type as it is added to the server.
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

// The type and the image of `original` changed by `change` (`ownLevels`
// being the levels of its first group's type); the image's first group uses
// type index `typeIndex`, which the caller finds or adds for the type that
// WidenedType gives.
XkbTypeSpec WidenedType(XkbDescPtr keyboard, const std::string& ownTypeName,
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
	// Where the key's own levels start among the widened type's.
	int OwnLevelsStart() const;
};

} // namespace BPrivate

#endif
