#include "XkbOverlayWriter.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include <EvdevKeys.h>

#include "DesktopLayout.h"
#include "XkbKeysyms.h"
#include "XkbRoles.h"
#include "XkbStates.h"

namespace BPrivate {

namespace {

// Our types: each names its modifiers, and level n + 1 is the combination
// whose bits (in the modifiers' order) make n.
struct OverlayType {
	const char* name;
	int32 modifierCount;
	const char* modifiers[6];
	int32 states[6]; // the XkbStates bit of each modifier, 0 for a real one
};

const OverlayType kEightLevel = {"ZORVEL_EIGHT_LEVEL", 3,
	{"Shift", "Lock", "LevelThree"},
	{kStateShift, kStateLock, kStateLevelThree}};
const OverlayType kKeypad = {"ZORVEL_KEYPAD", 4,
	{"Shift", "Lock", "NumLock", "LevelThree"},
	{kStateShift, kStateLock, kStateNumLock, kStateLevelThree}};

const OverlayType&
TypeOfKey(uint8 key)
{
	return IsKeypadKey(key) ? kKeypad : kEightLevel;
}

const char* const kRealModifierNames[8] = {
	"Shift", "Lock", "Control", "Mod1", "Mod2", "Mod3", "Mod4", "Mod5"};
const int32 kMostModifiers = 5;

// Our type of a key widened by the real modifiers `extra` that the key's
// own type uses beyond ours (level five, Num Lock off the keypad, Alt on
// Print): their levels keep what the desktop types there.
struct WideType {
	OverlayType type;
	BString name;
	xkb_mod_mask_t extra[6] = {}; // the real modifier of each added one
};

WideType
Widened(const OverlayType& base, xkb_mod_mask_t extra)
{
	WideType wide = {base, BString(base.name), {}};
	for (int32 bit = 0; bit < 8; bit++) {
		if ((extra & (1u << bit)) == 0)
			continue;
		int32 i = wide.type.modifierCount++;
		wide.type.modifiers[i] = kRealModifierNames[bit];
		wide.type.states[i] = 0;
		wide.extra[i] = 1u << bit;
		wide.name << "_" << kRealModifierNames[bit];
	}
	wide.type.name = wide.name.String();
	return wide;
}

// The XkbStates combination of a level (0-based) of the type.
int32
CombinationOfLevel(const OverlayType& type, int32 level)
{
	int32 combination = 0;
	for (int32 i = 0; i < type.modifierCount; i++) {
		if ((level & (1 << i)) != 0)
			combination |= type.states[i];
	}
	return combination;
}

BString
ModifiersOfLevel(const OverlayType& type, int32 level)
{
	BString modifiers;
	for (int32 i = 0; i < type.modifierCount; i++) {
		if ((level & (1 << i)) != 0)
			modifiers << (modifiers.Length() > 0 ? "+" : "")
					  << type.modifiers[i];
	}
	return modifiers;
}

void
AppendType(BString& text, const OverlayType& type)
{
	text << "\ttype \"" << type.name << "\" {\n\t\tmodifiers = ";
	text << ModifiersOfLevel(type, (1 << type.modifierCount) - 1) << ";\n";
	for (int32 level = 1; level < (1 << type.modifierCount); level++) {
		text << "\t\tmap[" << ModifiersOfLevel(type, level)
			 << "] = " << level + 1 << ";\n";
	}
	// Without a name for every level the server takes the map but refuses
	// the names, and the load stops half done.
	for (int32 level = 0; level < (1 << type.modifierCount); level++) {
		text << "\t\tlevel_name[" << level + 1 << "] = \"Level" << level + 1
			 << "\";\n";
	}
	text << "\t};\n";
}

xkb_keycode_t
XKeycode(uint8 key)
{
	uint32 evdev = KeyCodeToEvdev(key);
	return evdev != 0 ? evdev + kXKeycodeOffset : 0;
}

void
AppendKeyName(BString& text, xkb_keymap* keymap, uint8 key)
{
	text << '<' << xkb_keymap_key_get_name(keymap, XKeycode(key)) << '>';
}

// The text of a libxkbcommon keymap.
BString
KeymapText(xkb_keymap* keymap)
{
	char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
	BString result(text != nullptr ? text : "");
	free(text);
	return result;
}

// The value of `field` ("type= ") in a key's block of a keymap text, up to
// `end` (the key's last field ends at a line feed); empty when the block
// has none.
BString
FieldOfBlock(
	const char* block, const char* blockEnd, const char* field, char end)
{
	const char* found = strstr(block, field);
	if (found == nullptr || found >= blockEnd)
		return BString();
	const char* value = found + strlen(field);
	const char* stop = strpbrk(value, end == ',' ? ",\n" : "]");
	return stop != nullptr && stop < blockEnd ? BString(value, stop - value)
											  : BString();
}

// A field of one group in a key's block ("type= " for every group, else
// "type[Group2]= "); empty when the block has none, or where there is no
// block.
BString
GroupField(const char* block, const char* blockEnd, const char* field,
	xkb_layout_index_t group)
{
	if (blockEnd == nullptr)
		return BString();
	char end = strcmp(field, "actions") == 0 ? ']' : ',';
	BString every =
		FieldOfBlock(block, blockEnd, (BString(field) << "= ").String(), end);
	if (every.Length() > 0)
		return every;
	return FieldOfBlock(block, blockEnd,
		(BString(field) << "[Group" << group + 1 << "]= ").String(), end);
}

bool
HasKeyName(xkb_keymap* keymap, uint8 key)
{
	xkb_keycode_t code = XKeycode(key);
	return code != 0 && xkb_keymap_key_get_name(keymap, code) != nullptr;
}

} // namespace

int32
RoleOfKey(const KeymapData& data, uint8 key)
{
	for (int32 role = kCapsLockRole; role <= kMenuRole; role++) {
		if (data.modifierKeys[role - 1] == key)
			return role;
	}
	return 0;
}

bool
HasChangedCells(const KeymapData& base, const KeymapData& result, uint8 key)
{
	for (int32 table = kNormalTable; table <= kOptionCapsShiftTable; table++) {
		if (!(result.tables[table - 1][key] == base.tables[table - 1][key]))
			return true;
	}
	return false;
}

// Each state types what the desktop types there unless the cell of the
// table it selects differs from the base's; a key that lost its role types
// its cells alone. A changed cell with no character is VoidSymbol: NoSymbol
// would let the desktop's symbol of that level through.
OverlayLevels
LevelsOfKey(const KeyboardBase& base, const KeymapData& result, uint8 key,
	bool cellsAlone)
{
	const OverlayType& type = TypeOfKey(key);
	OverlayLevels levels = {type.name, 1 << type.modifierCount, {}};
	for (int32 level = 0; level < levels.count; level++) {
		int32 combination = CombinationOfLevel(type, level);
		int32 table =
			XkbStates::TableOfCombination(combination, IsKeypadKey(key));
		const KeymapEntry& cell = result.tables[table - 1][key];
		bool cellChanged = !(cell == base.data.tables[table - 1][key]);
		xkb_keysym_t sym = !cellsAlone && !cellChanged
			? base.keysyms[key][combination]
			: EntryToKeysym(key, cell);
		if (sym == XKB_KEY_NoSymbol && (cellChanged || cellsAlone))
			sym = XKB_KEY_VoidSymbol;
		levels.syms[level] = sym;
	}
	return levels;
}

XkbOverlayWriter::XkbOverlayWriter(
	xkb_keymap* desktop, const KeyboardBase& base, const KeymapData& result) :
	fDesktop(desktop),
	fBase(base),
	fResult(result)
{
}

XkbOverlayWriter::KeyChange
XkbOverlayWriter::ChangeOfKey(uint8 key) const
{
	if (!HasKeyName(fDesktop, key))
		return kUnchanged;
	int32 role = RoleOfKey(fResult, key);
	if (role != RoleOfKey(fBase.data, key))
		return role != 0 ? kRoleTaken : kRoleLost;
	if (role != 0)
		return kUnchanged;
	return HasChangedCells(fBase.data, fResult, key) ? kCellsChanged
													 : kUnchanged;
}

bool
XkbOverlayWriter::HasChangedKeys() const
{
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		if (ChangeOfKey(kEvdevKeys[i].key) != kUnchanged)
			return true;
	}
	return false;
}

void
XkbOverlayWriter::AppendTypes(BString& text) const
{
	AppendType(text, kEightLevel);
	AppendType(text, kKeypad);
}

// The real modifiers beyond ours whose state changes the level of the
// desktop key's first group.
xkb_mod_mask_t
XkbOverlayWriter::ExtraModifiers(uint8 key) const
{
	xkb_keycode_t keycode = XKeycode(key);
	xkb_mod_mask_t ours = 1u | 2u | LevelThreeMask(fDesktop)
		| (IsKeypadKey(key) ? 1u << 4 : 0),
				   extra = 0;
	xkb_state* state = xkb_state_new(fDesktop);
	auto level = [&](xkb_mod_mask_t mask) {
		xkb_state_update_mask(state, mask, 0, 0, 0, 0, 0);
		return xkb_state_key_get_level(state, keycode, 0);
	};
	for (xkb_mod_mask_t mask = 0; mask < 256; mask++) {
		for (int32 bit = 0; bit < 8; bit++) {
			xkb_mod_mask_t one = 1u << bit;
			if ((ours & one) == 0 && (mask & one) == 0
				&& level(mask) != level(mask | one))
				extra |= one;
		}
	}
	xkb_state_unref(state);
	return extra;
}

// A changed key whose own type uses modifiers beyond ours, as the option
// writes it: the widened type, each level with an added modifier typing
// what the desktop types there. False where there is none to add or the
// type would have too many levels.
bool
XkbOverlayWriter::AppendWidenedLevels(BString& text, uint8 key) const
{
	xkb_mod_mask_t extra = ExtraModifiers(key);
	WideType wide = Widened(TypeOfKey(key), extra);
	const OverlayType& base = TypeOfKey(key);
	if (extra == 0 || wide.type.modifierCount > kMostModifiers)
		return false;
	OverlayLevels levels = LevelsOfKey(fBase, fResult, key, false);
	xkb_mod_mask_t levelThree = LevelThreeMask(fDesktop);
	xkb_state* state = xkb_state_new(fDesktop);
	text << "type[Group1] = \"" << wide.name << "\", symbols[Group1] = [ ";
	for (int32 level = 0; level < (1 << wide.type.modifierCount); level++) {
		int32 ourLevel = level & ((1 << base.modifierCount) - 1);
		int32 combination = CombinationOfLevel(base, ourLevel);
		xkb_mod_mask_t added = 0;
		for (int32 i = base.modifierCount; i < wide.type.modifierCount; i++)
			added |= (level & (1 << i)) != 0 ? wide.extra[i] : 0;
		xkb_state_update_mask(state,
			added | ((combination & kStateShift) ? 1u : 0)
				| ((combination & kStateLevelThree) ? levelThree : 0),
			0,
			((combination & kStateLock) ? 2u : 0)
				| ((combination & kStateNumLock) ? 1u << 4 : 0),
			0, 0, 0);
		text << (level > 0 ? ", " : "");
		AppendKeysymName(text,
			added == 0 ? levels.syms[ourLevel]
					   : xkb_state_key_get_one_sym(state, XKeycode(key)));
	}
	xkb_state_unref(state);
	text << " ]";
	return true;
}

void
XkbOverlayWriter::AppendWidenedTypes(BString& text) const
{
	std::set<std::string> written;
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		uint8 key = kEvdevKeys[i].key;
		xkb_mod_mask_t extra =
			ChangeOfKey(key) == kCellsChanged ? ExtraModifiers(key) : 0;
		WideType wide = Widened(TypeOfKey(key), extra);
		if (extra == 0 || wide.type.modifierCount > kMostModifiers
			|| !written.insert(wide.name.String()).second)
			continue;
		AppendType(text, wide.type);
	}
}

void
XkbOverlayWriter::AppendLevels(BString& text, uint8 key, KeyChange change) const
{
	if (change == kCellsChanged && AppendWidenedLevels(text, key))
		return;
	OverlayLevels levels =
		LevelsOfKey(fBase, fResult, key, change == kRoleLost);
	text << "type[Group1] = \"" << levels.typeName
		 << "\", symbols[Group1] = [ ";
	for (int32 level = 0; level < levels.count; level++) {
		text << (level > 0 ? ", " : "");
		AppendKeysymName(text, levels.syms[level]);
	}
	text << " ]";
	if (change != kRoleLost)
		return;
	// Its modifier map entry stays the desktop's; with no action of its own
	// the key would still set that modifier through the interpretations.
	text << ", actions[Group1] = [ ";
	for (int32 level = 0; level < levels.count; level++)
		text << (level > 0 ? ", " : "") << "NoAction()";
	text << " ]";
}

// A key the desktop stores once for all groups (the keypad of most sets of
// layouts, letters where two layouts agree) would take a changed first
// group into every group: the groups it lacks are written as the desktop's
// own groups they reach, with the type and actions its block names.
void
XkbOverlayWriter::AppendOtherGroups(BString& text, uint8 key) const
{
	xkb_keycode_t keycode = XKeycode(key);
	xkb_layout_index_t own = xkb_keymap_num_layouts_for_key(fDesktop, keycode),
					   all = xkb_keymap_num_layouts(fDesktop);
	if (own == 0 || own >= all)
		return;
	BString name = BString("\tkey <")
		<< xkb_keymap_key_get_name(fDesktop, keycode) << ">";
	const BString& desktop = DesktopText();
	const char* block = strstr(desktop.String(), name.String());
	const char* blockEnd = block != nullptr ? strstr(block, "};") : nullptr;
	for (xkb_layout_index_t group = own; group < all; group++) {
		xkb_layout_index_t source = group % own;
		BString type = GroupField(block, blockEnd, "type", source),
				actions = GroupField(block, blockEnd, "actions", source);
		text << ", ";
		if (type.Length() > 0)
			text << "type[Group" << group + 1 << "] = " << type << ", ";
		text << "symbols[Group" << group + 1 << "] = [ ";
		xkb_level_index_t levels =
			xkb_keymap_num_levels_for_key(fDesktop, keycode, source);
		for (xkb_level_index_t level = 0; level < levels; level++) {
			const xkb_keysym_t* syms;
			int count = xkb_keymap_key_get_syms_by_level(
				fDesktop, keycode, source, level, &syms);
			text << (level > 0 ? ", " : "");
			AppendKeysymName(text, count > 0 ? syms[0] : XKB_KEY_NoSymbol);
		}
		text << " ]";
		if (actions.Length() > 0)
			text << ", actions[Group" << group + 1 << "] = " << actions << "]";
	}
}

void
XkbOverlayWriter::AppendKey(BString& text, uint8 key, KeyChange change) const
{
	text << "\toverride key ";
	AppendKeyName(text, fDesktop, key);
	text << " { ";
	if (change == kRoleTaken) {
		text << "type[Group1] = \"ONE_LEVEL\", symbols[Group1] = [ ";
		AppendKeysymName(text, kXkbRoles[RoleOfKey(fResult, key) - 1].sym);
		text << " ]";
	} else
		AppendLevels(text, key, change);
	if (change == kCellsChanged)
		AppendOtherGroups(text, key);
	text << " };\n";
	const char* modifier = change == kRoleTaken
		? kXkbRoles[RoleOfKey(fResult, key) - 1].modifier
		: nullptr;
	if (modifier != nullptr) {
		text << "\tmodifier_map " << modifier << " { ";
		AppendKeyName(text, fDesktop, key);
		text << " };\n";
	}
}

void
XkbOverlayWriter::AppendKeys(BString& text) const
{
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		uint8 key = kEvdevKeys[i].key;
		KeyChange change = ChangeOfKey(key);
		if (change != kUnchanged)
			AppendKey(text, key, change);
	}
}

const BString&
XkbOverlayWriter::DesktopText() const
{
	if (fDesktopText.Length() == 0)
		fDesktopText = KeymapText(fDesktop);
	return fDesktopText;
}

} // namespace BPrivate
