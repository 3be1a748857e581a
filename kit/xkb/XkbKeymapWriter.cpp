/*
 * Builds the keymap text by appending to one string: keycodes, types, compatibility, then symbols.
 * The sections are tied together by name: keys by the <Knnn> form, levels by type names, and locks
 * by indicator names. A key that holds a role is written with that role's keysym alone, and its
 * table cells are not read; other keys take their symbols from the eight tables. The modifier map
 * then binds the role keys to real modifiers, which the compatibility section turns into actions.
 */
#include "XkbKeymapWriter.h"

#include <EvdevKeys.h>

#include "XkbKeysyms.h"
#include "XkbRoles.h"

namespace BPrivate {

namespace {

// Must stay spelled as in kTypes, or the key lines name a type that the text does not define.
const char kEightLevelType[] = "ZORVEL_EIGHT_LEVEL";

// The four types XKB requires, then ours. Every type names all its levels:
// without a level name the server takes the map but refuses the names, and
// the load stops half done.
const char kTypes[] =
	"\tvirtual_modifiers NumLock,LevelThree;\n"
	"\ttype \"ONE_LEVEL\" { modifiers = none; level_name[Level1] = \"Any\"; };\n"
	"\ttype \"TWO_LEVEL\" { modifiers = Shift; map[Shift] = Level2;"
		" level_name[Level1] = \"Base\"; level_name[Level2] = \"Shift\"; };\n"
	"\ttype \"ALPHABETIC\" { modifiers = Shift+Lock; map[Shift] = Level2;"
		" map[Lock] = Level2; level_name[Level1] = \"Base\";"
		" level_name[Level2] = \"Caps\"; };\n"
	"\ttype \"KEYPAD\" { modifiers = Shift+NumLock; map[Shift] = Level2;"
		" map[NumLock] = Level2; level_name[Level1] = \"Base\";"
		" level_name[Level2] = \"Number\"; };\n"
	"\ttype \"ZORVEL_EIGHT_LEVEL\" {\n"
	"\t\tmodifiers = Shift+Lock+LevelThree;\n"
	"\t\tmap[Shift] = Level2; map[Lock] = Level3; map[Shift+Lock] = Level4;\n"
	"\t\tmap[LevelThree] = Level5; map[Shift+LevelThree] = Level6;\n"
	"\t\tmap[Lock+LevelThree] = Level7; map[Shift+Lock+LevelThree] = Level8;\n"
	"\t\tlevel_name[Level1] = \"Normal\"; level_name[Level2] = \"Shift\";\n"
	"\t\tlevel_name[Level3] = \"Caps\"; level_name[Level4] = \"Caps Shift\";\n"
	"\t\tlevel_name[Level5] = \"Option\"; level_name[Level6] = \"Option Shift\";\n"
	"\t\tlevel_name[Level7] = \"Option Caps\";"
		" level_name[Level8] = \"Option Caps Shift\";\n"
	"\t};\n";
// The number of types in kTypes; change both together, since AppendTypes starts filling up from
// this count.
const int32 kTypeCount = 5;

// AnyOf(all) matches only keys that AppendModifierMap has bound to a modifier, so a Num_Lock key
// left out there would not lock. The last interpretation serves the bound keys that no keysym
// names, such as Shift and Control, and sets whatever modifier the map gives them.
const char kCompatibility[] =
	"\tvirtual_modifiers NumLock,LevelThree,Alt;\n"
	"\tinterpret.useModMapMods = AnyLevel;\n"
	"\tinterpret.repeat = False;\n"
	"\tinterpret ISO_Level3_Shift+AnyOf(all) { virtualModifier = LevelThree;"
		" useModMapMods = level1; action = SetMods(modifiers = LevelThree,"
		" clearLocks); };\n"
	"\tinterpret Num_Lock+AnyOf(all) { virtualModifier = NumLock;"
		" action = LockMods(modifiers = NumLock); };\n"
	"\tinterpret Caps_Lock+AnyOfOrNone(all) {"
		" action = LockMods(modifiers = Lock); };\n"
	"\tinterpret Alt_L+AnyOf(all) { virtualModifier = Alt;"
		" action = SetMods(modifiers = modMapMods, clearLocks); };\n"
	"\tinterpret Alt_R+AnyOf(all) { virtualModifier = Alt;"
		" action = SetMods(modifiers = modMapMods, clearLocks); };\n"
	"\tinterpret Any+AnyOf(all) {"
		" action = SetMods(modifiers = modMapMods, clearLocks); };\n"
	"\tindicator \"Caps Lock\" { whichModState = Locked; modifiers = Lock; };\n"
	"\tindicator \"Num Lock\" { whichModState = Locked; modifiers = NumLock; };\n";

// Always three digits, so definition and use agree: evdev code 30 plus the offset 8 gives <K038>.
void AppendKeyName(BString& text, uint8 key)
{
	uint32 keycode = KeyCodeToEvdev(key) + kXKeycodeOffset;
	text << "<K" << char('0' + keycode / 100) << char('0' + keycode / 10 % 10)
		<< char('0' + keycode % 10) << '>';
}

void AppendKeycodes(BString& text, uint32 minimum)
{
	text << "xkb_keycodes \"zorvel\" {\n\tminimum = " << minimum
		<< ";\n\tmaximum = 255;\n";
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		text << '\t';
		AppendKeyName(text, kEvdevKeys[i].key);
		text << " = " << uint32(kEvdevKeys[i].evdev + kXKeycodeOffset) << ";\n";
	}
	// The names must match the indicators in kCompatibility, which say when each one lights.
	text << "\tindicator 1 = \"Caps Lock\";\n\tindicator 2 = \"Num Lock\";\n"
		"};\n";
}

void AppendTypes(BString& text, int32 serverTypeCount)
{
	text << "xkb_types \"zorvel\" {\n" << kTypes;
	// With 8 types on the server this adds spares 5, 6 and 7; with 5 or fewer it adds none.
	for (int32 spare = kTypeCount; spare < serverTypeCount; spare++) {
		text << "\ttype \"ZORVEL_SPARE_" << spare
			<< "\" { modifiers = none; level_name[Level1] = \"Any\"; };\n";
	}
	text << "};\n";
}

// The first role that the key holds, 0 for none.
int32 RoleOfKey(const KeymapData& data, uint8 key)
{
	for (int32 role = kCapsLockRole; role <= kMenuRole; role++) {
		if (data.modifierKeys[role - 1] == key)
			return role;
	}
	return 0;
}

// A keypad key whose caps and option tables repeat its normal and shift
// tables: the two levels of the KEYPAD type say all of it.
bool IsTwoLevelKeypadKey(const KeymapData& data, uint8 key)
{
	if (!IsKeypadKey(key))
		return false;
	const KeymapEntry& normal = data.tables[kNormalTable - 1][key];
	const KeymapEntry& shift = data.tables[kShiftTable - 1][key];
	for (int32 table = kCapsTable; table <= kOptionCapsShiftTable; table++) {
		// Levels alternate between unshifted and shifted: table 4 is at offset 3, which is odd, so
		// it is compared with the shift table, and table 5 at offset 4 with the normal one.
		bool shifted = (table - kNormalTable) % 2 == 1;
		if (!(data.tables[table - 1][key] == (shifted ? shift : normal)))
			return false;
	}
	return true;
}

void AppendKeyLine(BString& text, uint8 key, const char* type,
	const xkb_keysym_t* syms, int32 count)
{
	text << "\tkey ";
	AppendKeyName(text, key);
	text << " { type = \"" << type << "\", symbols[Group1] = [ ";
	for (int32 level = 0; level < count; level++) {
		if (level > 0)
			text << ", ";
		// An empty table still prints NoSymbol, which holds its place so that later symbols keep
		// their levels.
		AppendKeysymName(text, syms[level]);
	}
	text << " ] };\n";
}

void AppendKey(BString& text, const KeymapData& data, uint8 key)
{
	int32 role = RoleOfKey(data, key);
	if (role != 0) {
		AppendKeyLine(text, key, "ONE_LEVEL", &kXkbRoles[role - 1].sym, 1);
		return;
	}
	xkb_keysym_t syms[kOptionCapsShiftTable];
	bool any = false;
	// Table order is level order: table 5 lands in syms[4], which is Level5, reached with
	// LevelThree. A key whose eight cells all give no symbol gets no line.
	for (int32 table = kNormalTable; table <= kOptionCapsShiftTable; table++) {
		syms[table - 1] = EntryToKeysym(key, data.tables[table - 1][key]);
		any = any || syms[table - 1] != XKB_KEY_NoSymbol;
	}
	if (!any)
		return;
	if (IsTwoLevelKeypadKey(data, key))
		AppendKeyLine(text, key, "KEYPAD", syms, 2);
	else
		AppendKeyLine(text, key, kEightLevelType, syms, kOptionCapsShiftTable);
}

void AppendModifierMap(BString& text, const KeymapData& data)
{
	static const char* const kModifiers[]
		= {"Shift", "Lock", "Control", "Mod1", "Mod2", "Mod5"};
	for (const char* modifier : kModifiers) {
		BString keys;
		for (int32 role = kCapsLockRole; role <= kMenuRole; role++) {
			uint8 key = data.modifierKeys[role - 1];
			const char* roleModifier = kXkbRoles[role - 1].modifier;
			// Skips roles without a modifier or with another one, and keys that have no evdev
			// code. A key holding two roles counts only for the first, the one whose keysym
			// AppendKey wrote; otherwise it could appear under two modifiers.
			if (roleModifier == nullptr || BString(roleModifier) != modifier
					|| KeyCodeToEvdev(key) == 0 || RoleOfKey(data, key) != role)
				continue;
			keys << (keys.Length() > 0 ? ", " : "");
			AppendKeyName(keys, key);
		}
		// A modifier without keys gets no statement, so no empty key list is written.
		if (keys.Length() > 0)
			text << "\tmodifier_map " << modifier << " { " << keys << " };\n";
	}
}

void AppendSymbols(BString& text, const KeymapData& data)
{
	text << "xkb_symbols \"zorvel\" {\n\tname[Group1] = \"Zorvel\";\n";
	for (int32 i = 0; i < kEvdevKeyCount; i++)
		AppendKey(text, data, kEvdevKeys[i].key);
	AppendModifierMap(text, data);
	text << "};\n";
}

}	// namespace

BString WriteXkbKeymap(const KeymapData& data, const XkbKeymapOptions& options)
{
	BString text("xkb_keymap {\n");
	AppendKeycodes(text, options.minimumKeycode);
	AppendTypes(text, options.typeCount);
	text << "xkb_compatibility \"zorvel\" {\n" << kCompatibility << "};\n";
	AppendSymbols(text, data);
	text << "};\n";
	return text;
}

}	// namespace BPrivate
