/*
 * Turns the difference between two Be keymaps into a key type and a key image for the server's
 * keyboard, and back again. ChangeOfKey() reduces a key to either a new role or a set of changed
 * cells. WidenedType() and WidenedImage() then build the type and the key, both placing levels
 * through the same XkbLevelLayout, so that a level number in the type's map meets the right symbol
 * and action. What the way back needs travels in the type's name: OriginalImage() parses it,
 * derives the same layout and cuts the key's own levels out. No state is kept between calls.
 */
#include "XkbWidenedKey.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "XkbKeysyms.h"
#include "XkbOverlayWriter.h"
#include "XkbRoles.h"
#include "XkbStates.h"

namespace BPrivate {

namespace {

const char kWidenedPrefix[] = "ZORVEL(";

XkbAction
NoAction()
{
	XkbAction none = {};
	none.type = XkbSA_NoAction;
	return none;
}

// A role drops the changed tables, so the layout made from the name holds just the lead level and
// the own levels. An empty key is recorded with 0 groups whatever `original` holds, which makes
// OriginalImage() empty it again.
XkbWidenedName
NameOf(const std::string& ownTypeName, int ownLevels,
	const XkbKeyImage& original, const XkbKeyChange& change)
{
	XkbWidenedName name;
	name.ownType = ownTypeName;
	name.ownLevels = ownLevels;
	name.changedTables = change.takesRole ? 0 : change.changedTables;
	name.takesRole = change.takesRole;
	name.hadActions = original.hasActions;
	name.explicitParts = original.explicitParts;
	name.groups = change.keyWasEmpty ? 0 : original.groups;
	name.outOfRange = original.outOfRange;
	name.modifiers = original.modifiers;
	return name;
}

} // namespace

// With 2 own levels and tables 1 and 3 changed (0x5), kLeadFirst gives start 1, extra[0] = 0,
// extra[2] = 3 and count 4; kOwnInPlace gives start 0, extra[0] = 2, extra[2] = 3 and count 4. A
// role alone gets the lead level but no entry in `extra`, so its symbol and action have to be put
// at level 0 separately.
XkbLevelLayout::XkbLevelLayout(
	int ownLevels, unsigned changedTables, bool takesRole, Order order)
{
	bool lead = order == kLeadFirst && (takesRole || (changedTables & 1) != 0);
	start = lead ? 1 : 0;
	count = start + ownLevels;
	for (int table = 0; table < 8; table++) {
		bool changed = (changedTables & (1u << table)) != 0;
		extra[table] = !changed ? -1 : table == 0 && lead ? 0 : count++;
	}
}

namespace {

// The server's keys: the lead level first.
XkbLevelLayout
LayoutOf(const XkbWidenedName& name)
{
	return XkbLevelLayout(name.ownLevels, name.changedTables, name.takesRole,
		XkbLevelLayout::kLeadFirst);
}

} // namespace

XkbOwnType
XkbOwnType::Of(const XkbKeyTypeRec& type)
{
	XkbOwnType own;
	own.mask = type.mods.mask;
	own.levels = type.num_levels;
	for (unsigned state = 0; state < 256; state++)
		own.level[state] = LevelOfState(type, state, &own.preserve[state]);
	return own;
}

// libxkbcommon tells a state's level and what it consumes, not the type:
// its modifiers are what some state consumes, and a state preserves what it
// does not consume of them.
XkbOwnType
XkbOwnType::Of(xkb_keymap* keymap, xkb_keycode_t keycode)
{
	XkbOwnType own;
	if (xkb_keymap_num_layouts_for_key(keymap, keycode) == 0)
		return own;
	own.levels = xkb_keymap_num_levels_for_key(keymap, keycode, 0);
	unsigned consumed[256];
	xkb_state* state = xkb_state_new(keymap);
	for (unsigned mask = 0; mask < 256; mask++) {
		xkb_state_update_mask(state, mask, 0, 0, 0, 0, 0);
		own.level[mask] = xkb_state_key_get_level(state, keycode, 0);
		consumed[mask] = xkb_state_key_get_consumed_mods2(
							 state, keycode, XKB_CONSUMED_MODE_XKB)
			& 0xff;
		// The type's mask is complete only after all 256 states have been asked, so what each
		// state preserves is worked out in a second loop.
		own.mask |= consumed[mask];
	}
	xkb_state_unref(state);
	for (unsigned mask = 0; mask < 256; mask++)
		own.preserve[mask] = own.mask & ~consumed[mask];
	return own;
}

int
LevelOfState(const XkbKeyTypeRec& type, unsigned state, unsigned* preserve)
{
	*preserve = 0;
	// The first active entry that equals the state, cut down to the type's mask, wins. A state
	// without an entry selects level 0 and preserves nothing, which is why WidenedSpec() can leave
	// such states out of its map.
	for (int i = 0; i < type.map_count; i++) {
		const XkbKTMapEntryRec& entry = type.map[i];
		if (entry.active && (state & type.mods.mask) == entry.mods.mask) {
			if (type.preserve != nullptr)
				*preserve = type.preserve[i].mask;
			return entry.level;
		}
	}
	return 0;
}

namespace {

XkbAction
RoleAction(int32 role, const XkbTableModifiers& modifiers)
{
	XkbAction action = {};
	unsigned mask = RealModifierMask(kXkbRoles[role - 1].modifier);
	// Mod2 and Mod5 are exchanged for the modifiers that this keyboard's own Num Lock and
	// level-three keys set. Without a known Num Lock modifier Mod2 stays; a level-three mask of 0
	// ends in no action.
	if (mask == Mod2Mask && modifiers.numLock != 0)
		mask = modifiers.numLock;
	if (mask == Mod5Mask)
		mask = modifiers.levelThree;
	if (mask == 0) {
		action.type = XkbSA_NoAction;
		return action;
	}
	bool locks = role == kCapsLockRole || role == kNumLockRole;
	action.mods.type = locks ? XkbSA_LockMods : XkbSA_SetMods;
	action.mods.flags = locks ? 0 : XkbSA_ClearLocks;
	action.mods.mask = action.mods.real_mods = mask;
	return action;
}

// What the first key whose first level is `sym` sets when pressed (as the
// Be tables were read: the modifiers of the key, not of the name).
unsigned
MaskOfKeyGiving(XkbDescPtr keyboard, KeySym sym)
{
	for (int code = keyboard->min_key_code; code <= keyboard->max_key_code;
		 code++) {
		if (XkbKeyNumGroups(keyboard, code) < 1
			|| XkbKeySymEntry(keyboard, code, 0, 0) != sym
			|| !XkbKeyHasActions(keyboard, code))
			continue;
		const XkbAction* action = XkbKeyActionEntry(keyboard, code, 0, 0);
		if (action->type != XkbSA_SetMods && action->type != XkbSA_LatchMods
			&& action->type != XkbSA_LockMods)
			continue;
		// An action can refer to the key's modifier map instead of carrying a mask itself. A mask
		// of 0 does not end the search, as a later key with the same symbol may set something.
		unsigned mask = (action->mods.flags & XkbSA_UseModMapMods) != 0
			? keyboard->map->modmap[code]
			: action->mods.mask;
		if (mask != 0)
			return mask;
	}
	return 0;
}

} // namespace

// Table bits are only added to `change`, so it has to come in fresh. `keypad` is filled in even
// when the answer is false.
bool
ChangeOfKey(const KeymapData& base, const KeymapData& result, uint8 key,
	const XkbTableModifiers& modifiers, XkbKeyChange* change)
{
	int32 role = RoleOfKey(result, key);
	int32 baseRole = RoleOfKey(base, key);
	change->keypad = IsKeypadKey(key);
	// A new role outweighs the cells, which are then not looked at. A key that keeps its role
	// counts as unchanged even where its cells differ.
	if (role != baseRole && role != 0) {
		change->takesRole = true;
		change->roleSym = kXkbRoles[role - 1].sym;
		change->roleAction = RoleAction(role, modifiers);
		change->roleModifiers = change->roleAction.type == XkbSA_NoAction
			? 0
			: change->roleAction.mods.mask;
		return true;
	}
	if (role != 0)
		return false;
	for (int32 table = kNormalTable; table <= kOptionCapsShiftTable; table++) {
		const KeymapEntry& cell = result.tables[table - 1][key];
		// A key that lost its role types its cells alone.
		if (baseRole == 0 && cell == base.tables[table - 1][key])
			continue;
		// A cell without a keysym is still a change: VoidSymbol fills its level, so that the state
		// selects it and not the key's own symbol.
		KeySym sym = EntryToKeysym(key, cell);
		change->changedTables |= 1u << (table - 1);
		change->tableSyms[table - 1] =
			sym != NoSymbol ? sym : XKB_KEY_VoidSymbol;
	}
	return change->changedTables != 0;
}

XkbTableModifiers
XkbTableModifiers::Of(XkbDescPtr keyboard)
{
	XkbTableModifiers modifiers;
	modifiers.numLock = MaskOfKeyGiving(keyboard, XKB_KEY_Num_Lock);
	modifiers.levelThree = MaskOfKeyGiving(keyboard, XKB_KEY_ISO_Level3_Shift);
	if (modifiers.levelThree == 0)
		modifiers.levelThree = Mod5Mask;
	return modifiers;
}

XkbTableModifiers
XkbTableModifiers::Of(xkb_keymap* keymap)
{
	XkbTableModifiers modifiers;
	modifiers.numLock = ModifiersOfKeyGiving(keymap, XKB_KEY_Num_Lock);
	modifiers.levelThree = LevelThreeMask(keymap);
	return modifiers;
}

// With levelThree 0x80, state 0x83 (Shift, Lock, level three) gives 1 + 1 + 2 + 4 = 8. On the
// keypad Num Lock inverts Shift: with numLock 0x10, state 0x10 gives table 2 and 0x11 table 1. The
// level-three bits are taken out first, so that they do not count again as another modifier.
int
XkbTableModifiers::TableOfState(unsigned state, bool keypad) const
{
	bool optionHeld = (state & levelThree) == levelThree;
	unsigned rest = optionHeld ? state & ~levelThree : state;
	bool shift = (rest & ShiftMask) != 0;
	if (keypad && numLock != 0 && (rest & numLock) == numLock)
		shift = !shift;
	return 1 + (shift ? 1 : 0) + ((rest & LockMask) != 0 ? 2 : 0)
		+ (optionHeld ? 4 : 0);
}

// Entries are compared place by place, so the same map in another order counts as different. Names
// are left out of the comparison, and a type without a preserve list counts as preserving 0
// everywhere.
bool
XkbTypeSpec::SameAs(const XkbKeyTypeRec& type) const
{
	if (type.mods.mask != mask || type.num_levels != levels
		|| type.map_count != int(entries.size()))
		return false;
	for (size_t i = 0; i < entries.size(); i++) {
		if (type.map[i].mods.mask != entries[i].mods.mask
			|| type.map[i].level != entries[i].level
			|| (type.preserve != nullptr ? type.preserve[i].mask : 0)
				!= preserve[i])
			return false;
	}
	return true;
}

bool
IsWidenedTypeName(const std::string& name)
{
	return name.compare(0, sizeof(kWidenedPrefix) - 1, kWidenedPrefix) == 0;
}

std::string
XkbWidenedName::Text() const
{
	// For the type TWO_LEVEL with 2 levels, tables 1 and 3 changed, actions, one group and zeros
	// elsewhere, the prefix is followed by "TWO_LEVEL/2) c5 a1 x0 g1/0 m0". Parse() reads this
	// same format, so the two must change together.
	char rest[96];
	snprintf(rest, sizeof(rest), "/%d) %s%x a%d x%x g%d/%x m%x", ownLevels,
		takesRole ? "r" : "c", changedTables, hadActions ? 1 : 0, explicitParts,
		groups, outOfRange, modifiers);
	return kWidenedPrefix + ownType + rest;
}

bool
XkbWidenedName::Parse(const std::string& text)
{
	// Searched from the end, because the own type's name may contain either character itself. The
	// slash is looked for before the parenthesis, as another one follows it between the group
	// fields.
	size_t close = text.rfind(')');
	size_t slash = text.rfind('/', close);
	if (!IsWidenedTypeName(text) || close == std::string::npos
		|| slash == std::string::npos || slash < sizeof(kWidenedPrefix) - 1)
		return false;
	ownType = text.substr(
		sizeof(kWidenedPrefix) - 1, slash - sizeof(kWidenedPrefix) + 1);
	char kind = 0;
	int actions = 0;
	int parsed = sscanf(text.c_str() + slash, "/%d) %c%x a%d x%x g%d/%x m%x",
		&ownLevels, &kind, &changedTables, &actions, &explicitParts, &groups,
		&outOfRange, &modifiers);
	takesRole = kind == 'r';
	hadActions = actions != 0;
	return parsed == 8 && (kind == 'r' || kind == 'c') && ownLevels > 0;
}

XkbTypeSpec
WidenedSpec(const XkbOwnType& own, const XkbLevelLayout& layout,
	const XkbKeyChange& change, const XkbTableModifiers& modifiers)
{
	XkbTypeSpec spec;
	spec.levels = layout.count;
	// An empty mask and map make every state select level 0, where the role sits. The own levels
	// stay in the type unreachable, for OriginalImage() to recover.
	if (change.takesRole)
		return spec;
	unsigned tableModifiers = ShiftMask | LockMask | modifiers.levelThree
		| (change.keypad ? modifiers.numLock : 0);
	spec.mask = own.mask | tableModifiers;
	// Every combination of the type's modifiers gets its level; where the
	// key's own type is kept, so is what it leaves unconsumed, and what we
	// added is never consumed there (Caps Lock still capitalises). A state
	// with a modifier down that the Be tables do not know but the key's own
	// type uses (level five, Alt on Print), or with only part of the
	// level-three shift's modifiers, stays the desktop's.
	// Every submask of the type's, down to none at all: a type of the
	// desktop may give a level of its own to no modifier (numpad:mac).
	for (unsigned state = spec.mask;; state = (state - 1) & spec.mask) {
		int table = modifiers.TableOfState(state, change.keypad);
		unsigned preserve = 0;
		unsigned levelThree = state & modifiers.levelThree;
		bool ownState = (state & own.mask & ~tableModifiers) != 0
			|| (levelThree != 0 && levelThree != modifiers.levelThree);
		int level = ownState ? -1 : layout.extra[table - 1];
		if (level < 0) {
			// If the own type has Shift alone and start is 1, Shift with Lock (0x3) has own level
			// 1 and so becomes level 2; Lock, which only we added, is preserved.
			level = layout.start + own.level[state];
			preserve = own.preserve[state] | (spec.mask & ~own.mask);
		}
		if (level != 0 || preserve != 0) {
			XkbKTMapEntryRec entry = {};
			entry.active = True;
			entry.level = level;
			entry.mods.mask = entry.mods.real_mods = state;
			spec.entries.push_back(entry);
			spec.preserve.push_back(preserve & state);
		}
		// Stepping on from 0 would wrap round to the full mask, so the loop is left here. A mask
		// of 0x5 runs through 5, 4, 1 and 0.
		if (state == 0)
			break;
	}
	return spec;
}

XkbTypeSpec
WidenedType(const XkbOwnType& own, const std::string& ownTypeName,
	const std::vector<std::string>& levelNames, const XkbKeyImage& original,
	const XkbKeyChange& change, const XkbTableModifiers& modifiers)
{
	XkbWidenedName name = NameOf(ownTypeName, own.levels, original, change);
	XkbLevelLayout layout = LayoutOf(name);
	XkbTypeSpec spec = WidenedSpec(own, layout, change, modifiers);
	spec.name = name.Text();
	spec.levelNames.assign(spec.levels, "Changed");
	for (int level = 0; level < own.levels; level++) {
		spec.levelNames[layout.start + level] =
			level < int(levelNames.size()) ? levelNames[level] : "Level";
	}
	return spec;
}

XkbKeyImage
WidenedImage(const XkbKeyImage& original, int ownLevels, int keyboardGroups,
	const XkbKeyChange& change, int typeIndex)
{
	XkbKeyImage image = original;
	image.groups = std::max(original.groups, keyboardGroups);
	// Groups the key lacked are copied from the untouched original, so a change to the first group
	// does not reach them.
	for (int group = original.groups; group < image.groups; group++) {
		int from = original.EffectiveGroup(group);
		image.types[group] = original.types[from];
		image.syms[group] = original.syms[from];
		image.actions[group] = original.actions[from];
	}
	XkbLevelLayout layout = LayoutOf(NameOf("", ownLevels, original, change));
	std::vector<KeySym> syms(layout.count, NoSymbol);
	std::vector<XkbAction> actions(layout.count, NoAction());
	// The original's first group must hold at least `ownLevels` symbols, and as many actions if it
	// has any. The levels of changed cells keep NoAction.
	for (int level = 0; level < ownLevels; level++) {
		syms[layout.start + level] = original.syms[0][level];
		if (original.hasActions)
			actions[layout.start + level] = original.actions[0][level];
	}
	for (int table = 0; table < 8; table++) {
		if (layout.extra[table] >= 0)
			syms[layout.extra[table]] = change.tableSyms[table];
	}
	if (change.takesRole) {
		syms[0] = change.roleSym;
		actions[0] = change.roleAction;
		image.modifiers = change.roleModifiers;
	}
	image.types[0] = typeIndex;
	image.syms[0] = syms;
	image.hasActions = original.hasActions || change.takesRole;
	if (image.hasActions) {
		image.actions[0] = actions;
		// A role brings actions to a key that had none, so the other groups need lists as long as
		// their symbols.
		for (int group = 1; group < image.groups; group++) {
			if (!original.hasActions)
				image.actions[group].assign(
					image.syms[group].size(), NoAction());
		}
	}
	// Marked explicit so that the server does not derive the type and actions anew from the
	// symbols when the mapping changes.
	image.explicitParts = original.explicitParts | XkbExplicitKeyTypesMask
		| XkbExplicitInterpretMask;
	return image;
}

bool
OriginalImage(const XkbKeyImage& current, const std::string& typeName,
	const TypeFinder& findType, XkbKeyImage* original)
{
	XkbWidenedName name;
	if (!name.Parse(typeName) || current.groups < std::max(name.groups, 1))
		return false;
	int own = findType(name.ownType, name.ownLevels);
	// Only the own levels are taken back: a role over 2 own levels gives the range 1 to 3, end
	// excluded. Lists that are too short refuse the key before `original` is touched.
	size_t start = LayoutOf(name).start, end = start + name.ownLevels;
	if (own < 0 || current.syms[0].size() < end
		|| (name.hadActions && current.actions[0].size() < end))
		return false;
	*original = current;
	original->groups = name.groups;
	original->outOfRange = name.outOfRange;
	original->explicitParts = name.explicitParts;
	original->modifiers = name.modifiers;
	original->hasActions = name.hadActions;
	original->types[0] = own;
	original->syms[0].assign(
		current.syms[0].begin() + start, current.syms[0].begin() + end);
	if (name.hadActions)
		original->actions[0].assign(current.actions[0].begin() + start,
			current.actions[0].begin() + end);
	// A key recorded with 0 groups loses the first group too, although it was just filled.
	for (int group = 0; group < XkbNumKbdGroups; group++) {
		if (!name.hadActions)
			original->actions[group].clear();
		if (group >= name.groups) {
			original->syms[group].clear();
			original->actions[group].clear();
		}
	}
	return true;
}

} // namespace BPrivate
