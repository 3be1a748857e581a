#include "XkbOverlayWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <EvdevKeys.h>

#include "DesktopLayout.h"
#include "XkbKeysyms.h"
#include "XkbRoles.h"
#include "XkbStates.h"

namespace BPrivate {

namespace {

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

// The keysyms of a level of a key: NoSymbol, one, or a list.
void
AppendLevelKeysyms(BString& text, xkb_keymap* keymap, xkb_keycode_t keycode,
	xkb_layout_index_t group, xkb_level_index_t level)
{
	const xkb_keysym_t* syms;
	int count =
		xkb_keymap_key_get_syms_by_level(keymap, keycode, group, level, &syms);
	text << (count > 1 ? "{ " : "");
	for (int i = 0; i < count; i++) {
		text << (i > 0 ? ", " : "");
		AppendKeysymName(text, syms[i]);
	}
	text << (count == 0 ? "NoSymbol" : count > 1 ? " }" : "");
}

std::string
RealModifiers(unsigned mask)
{
	std::string names;
	for (int bit = 0; bit < 8; bit++) {
		if ((mask & (1u << bit)) == 0)
			continue;
		if (!names.empty())
			names += '+';
		names += kRealModifierNames[bit];
	}
	return names.empty() ? "None" : names;
}

// The real modifiers each virtual one of the keymap stands for, by index
// (the first eight are the real ones themselves).
std::vector<xkb_mod_mask_t>
VirtualMappings(xkb_keymap* keymap)
{
	std::vector<xkb_mod_mask_t> mappings(xkb_keymap_num_mods(keymap), 0);
	xkb_state* state = xkb_state_new(keymap);
	for (size_t index = 8; index < mappings.size(); index++) {
		xkb_state_update_mask(state, 1u << index, 0, 0, 0, 0, 0);
		mappings[index] =
			xkb_state_serialize_mods(state, XKB_STATE_MODS_EFFECTIVE) & 0xff;
	}
	xkb_state_unref(state);
	return mappings;
}

// A type of the option in real modifiers (the option is compiled on the
// layout it was made for), without its name line.
std::string
TypeBody(const XkbTypeSpec& spec)
{
	std::string body = "\t\tmodifiers = " + RealModifiers(spec.mask) + ";\n";
	for (size_t i = 0; i < spec.entries.size(); i++) {
		std::string state = RealModifiers(spec.entries[i].mods.mask);
		body += "\t\tmap[" + state
			+ "] = " + std::to_string(spec.entries[i].level + 1) + ";\n";
		if (spec.preserve[i] != 0) {
			body += "\t\tpreserve[" + state
				+ "] = " + RealModifiers(spec.preserve[i]) + ";\n";
		}
	}
	for (int level = 0; level < spec.levels; level++) {
		body += "\t\tlevel_name[" + std::to_string(level + 1) + "] = \"Level"
			+ std::to_string(level + 1) + "\";\n";
	}
	return body;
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

XkbOverlayWriter::XkbOverlayWriter(
	xkb_keymap* desktop, const KeyboardBase& base, const KeymapData& result) :
	fDesktop(desktop),
	fBase(base),
	fResult(result),
	fModifiers(XkbTableModifiers::Of(desktop))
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

// A changed key's first group as the option writes it: the key's own type
// widened by what the Be tables tell apart, the key's own levels where they
// are (libxkbcommon merges the key onto the desktop's level by level), each
// changed table's after them.
XkbTypeSpec
XkbOverlayWriter::OptionSpec(
	uint8 key, XkbKeyChange* change, int* ownLevels) const
{
	*change = XkbKeyChange{};
	BPrivate::ChangeOfKey(fBase.data, fResult, key, fModifiers, change);
	XkbOwnType own = XkbOwnType::Of(fDesktop, XKeycode(key));
	*ownLevels = own.levels;
	return WidenedSpec(
		own, OptionLayout(own.levels, *change), *change, fModifiers);
}

XkbLevelLayout
XkbOverlayWriter::OptionLayout(int ownLevels, const XkbKeyChange& change)
{
	return XkbLevelLayout(
		ownLevels, change.changedTables, false, XkbLevelLayout::kOwnInPlace);
}

// The option's types: the text of each different one (without its name
// line) that a changed key takes, in key order; type n + 1 is named
// ZORVEL_<n + 1>.
std::vector<std::string>
XkbOverlayWriter::OptionTypes() const
{
	std::vector<std::string> types;
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		uint8 key = kEvdevKeys[i].key;
		KeyChange kind = ChangeOfKey(key);
		if (kind != kCellsChanged && kind != kRoleLost)
			continue;
		XkbKeyChange change;
		int ownLevels;
		std::string body = TypeBody(OptionSpec(key, &change, &ownLevels));
		if (std::find(types.begin(), types.end(), body) == types.end())
			types.push_back(body);
	}
	return types;
}

void
XkbOverlayWriter::AppendWidenedTypes(BString& text) const
{
	std::vector<std::string> types = OptionTypes();
	for (size_t i = 0; i < types.size(); i++) {
		text << "\ttype \"ZORVEL_" << int32(i + 1) << "\" {\n"
			 << types[i].c_str() << "\t};\n";
	}
}

// Every level of the key's first group as the desktop has it, then each
// changed table's keysym; a key that lost its role has no action on any
// level (through the interpretations its modifier map entry would still
// set the modifier).
void
XkbOverlayWriter::AppendOptionLevels(BString& text, uint8 key, KeyChange kind,
	const std::vector<std::string>& types) const
{
	XkbKeyChange change;
	int ownLevels;
	std::string body = TypeBody(OptionSpec(key, &change, &ownLevels));
	XkbLevelLayout layout = OptionLayout(ownLevels, change);
	xkb_keycode_t keycode = XKeycode(key);
	std::vector<BString> levels(layout.count);
	for (int level = 0; level < ownLevels; level++)
		AppendLevelKeysyms(levels[level], fDesktop, keycode, 0, level);
	for (int table = 0; table < 8; table++) {
		if (layout.extra[table] >= 0)
			AppendKeysymName(
				levels[layout.extra[table]], change.tableSyms[table]);
	}
	text << "type[Group1] = \"ZORVEL_"
		 << int32(
				std::find(types.begin(), types.end(), body) - types.begin() + 1)
		 << "\", symbols[Group1] = [ ";
	for (int level = 0; level < layout.count; level++)
		text << (level > 0 ? ", " : "") << levels[level];
	text << " ]";
	if (kind != kRoleLost)
		return;
	text << ", actions[Group1] = [ ";
	for (int level = 0; level < layout.count; level++)
		text << (level > 0 ? ", " : "") << "NoAction()";
	text << " ]";
}

// A key that takes a role carries every virtual modifier whose real ones
// hold its modifier map entry (`modifiers`) and no other, so that it moves
// none of them (level three on Control and Mod5 stays so).
void
XkbOverlayWriter::AppendVirtualModifiers(
	BString& text, xkb_mod_mask_t modifiers) const
{
	BString names;
	std::vector<xkb_mod_mask_t> mappings = VirtualMappings(fDesktop);
	for (size_t index = 8; modifiers != 0 && index < mappings.size(); index++) {
		if (mappings[index] != 0 && (modifiers & ~mappings[index]) == 0) {
			names << (names.Length() > 0 ? "+" : "")
				  << xkb_keymap_mod_get_name(fDesktop, index);
		}
	}
	if (names.Length() > 0)
		text << ", virtualMods = " << names;
}

// A key the desktop stores once for all groups (the keypad of most sets of
// layouts, letters where two layouts agree) would take a changed first
// group into every group, and libxkbcommon fills an empty group between
// two others with the first: every other group is written as the desktop
// has it (the group it reaches past the key's own), with the type and
// actions its block names.
void
XkbOverlayWriter::AppendOtherGroups(BString& text, uint8 key) const
{
	xkb_keycode_t keycode = XKeycode(key);
	xkb_layout_index_t own = xkb_keymap_num_layouts_for_key(fDesktop, keycode),
					   all = xkb_keymap_num_layouts(fDesktop);
	if (own == 0)
		return;
	BString name = BString("\tkey <")
		<< xkb_keymap_key_get_name(fDesktop, keycode) << ">";
	const BString& desktop = DesktopText();
	const char* block = strstr(desktop.String(), name.String());
	const char* blockEnd = block != nullptr ? strstr(block, "};") : nullptr;
	for (xkb_layout_index_t group = 1; group < all; group++) {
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
			text << (level > 0 ? ", " : "");
			AppendLevelKeysyms(text, fDesktop, keycode, source, level);
		}
		text << " ]";
		if (actions.Length() > 0)
			text << ", actions[Group" << group + 1 << "] = " << actions << "]";
	}
}

void
XkbOverlayWriter::AppendKey(BString& text, uint8 key, KeyChange change,
	const std::vector<std::string>& types) const
{
	text << "\toverride key ";
	AppendKeyName(text, fDesktop, key);
	text << " { ";
	if (change == kRoleTaken) {
		const XkbRole& role = kXkbRoles[RoleOfKey(fResult, key) - 1];
		text << "type[Group1] = \"ONE_LEVEL\", symbols[Group1] = [ ";
		AppendKeysymName(text, role.sym);
		text << " ]";
		AppendVirtualModifiers(text, RealModifierMask(role.modifier));
	} else
		AppendOptionLevels(text, key, change, types);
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
	// A virtual modifier stands for the real ones of the keys that carry
	// it; a key that took or lost a role no longer carries its own, so each
	// is declared with the real ones it has on the desktop (keys add to
	// that; a declaration in the types or compatibility section would not
	// last, the latter's own clears it): Num Lock on Lock and Mod2 where
	// Caps Lock is a Num Lock key.
	BString declared;
	std::vector<xkb_mod_mask_t> mappings = VirtualMappings(fDesktop);
	for (size_t index = 8; index < mappings.size(); index++) {
		if (mappings[index] != 0) {
			declared << (declared.Length() > 0 ? ", " : "")
					 << xkb_keymap_mod_get_name(fDesktop, index) << " = "
					 << RealModifiers(mappings[index]).c_str();
		}
	}
	if (declared.Length() > 0)
		text << "\tvirtual_modifiers " << declared << ";\n";
	std::vector<std::string> types = OptionTypes();
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		uint8 key = kEvdevKeys[i].key;
		KeyChange change = ChangeOfKey(key);
		if (change != kUnchanged)
			AppendKey(text, key, change, types);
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
