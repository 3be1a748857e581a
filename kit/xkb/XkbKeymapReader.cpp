#include "XkbKeymapReader.h"

#include <EvdevKeys.h>
#include <KeyCodes.h>

#include "XkbKeysyms.h"
#include "XkbRoles.h"

namespace BPrivate {

namespace {

const uint32 kImportedVersion = 3;

xkb_mod_mask_t ModifierMask(xkb_keymap* keymap, const char* name)
{
	xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
	return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t(1) << index;
}

xkb_keysym_t FirstLevelKeysym(xkb_keymap* keymap, xkb_keycode_t keycode)
{
	const xkb_keysym_t* syms;
	int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, 0, 0, &syms);
	return count > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

// The modifiers that holding the key down sets, from a keyboard with
// nothing else held.
xkb_mod_mask_t ModifiersOfKey(xkb_keymap* keymap, xkb_keycode_t keycode)
{
	xkb_state* state = xkb_state_new(keymap);
	xkb_state_update_key(state, keycode, XKB_KEY_DOWN);
	xkb_mod_mask_t mask = xkb_state_serialize_mods(state, XKB_STATE_MODS_EFFECTIVE);
	xkb_state_unref(state);
	return mask;
}

// The real modifier of the level-three shift: what a key that carries
// ISO_Level3_Shift sets (wherever it sits; us puts it on keycode 92), Mod5
// when there is none.
xkb_mod_mask_t LevelThreeMask(xkb_keymap* keymap)
{
	xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
	for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= last;
			code++) {
		if (FirstLevelKeysym(keymap, code) != XKB_KEY_ISO_Level3_Shift)
			continue;
		xkb_mod_mask_t mask = ModifiersOfKey(keymap, code);
		if (mask != 0)
			return mask;
	}
	return ModifierMask(keymap, "Mod5");
}

void ReadTable(xkb_keymap* keymap, xkb_mod_mask_t held, xkb_mod_mask_t locked,
	KeymapEntry* table)
{
	xkb_state* state = xkb_state_new(keymap);
	xkb_state_update_mask(state, held, 0, locked, 0, 0, 0);
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		xkb_keycode_t code = kEvdevKeys[i].evdev + kXKeycodeOffset;
		table[kEvdevKeys[i].key] = KeysymToEntry(
			xkb_state_key_get_one_sym(state, code),
			xkb_state_key_get_utf32(state, code));
	}
	xkb_state_unref(state);
}

void ReadTables(xkb_keymap* keymap, KeymapData* data)
{
	xkb_mod_mask_t shift = ModifierMask(keymap, XKB_MOD_NAME_SHIFT);
	xkb_mod_mask_t lock = ModifierMask(keymap, XKB_MOD_NAME_CAPS);
	xkb_mod_mask_t levelThree = LevelThreeMask(keymap);
	for (int32 table = kNormalTable; table <= kOptionCapsShiftTable; table++) {
		int32 combination = table - kNormalTable;
		xkb_mod_mask_t held = ((combination & 1) != 0 ? shift : 0)
			| ((combination & 4) != 0 ? levelThree : 0);
		xkb_mod_mask_t locked = (combination & 2) != 0 ? lock : 0;
		ReadTable(keymap, held, locked, data->tables[table - 1]);
	}
	ReadTable(keymap, ModifierMask(keymap, XKB_MOD_NAME_CTRL), 0,
		data->tables[kControlTable - 1]);
}

bool IsRightHandKey(uint8 key)
{
	return key == kKeyRightShift || key == kKeyRightCommand
		|| key == kKeyRightControl || key == kKeyRightOption;
}

// The role a key's first-level keysym stands for, 0 for none. Windows keys
// (Super) are option keys, as on a Be keyboard; so is a level-three shift,
// which outranks them (see ReadRoles).
int32 RoleOfKeysym(xkb_keysym_t sym, uint8 key)
{
	switch (sym) {
		case XKB_KEY_ISO_Level3_Shift:
			return IsRightHandKey(key) ? kRightOptionRole : kLeftOptionRole;
		case XKB_KEY_Super_L:
			return kLeftOptionRole;
		case XKB_KEY_Super_R:
			return kRightOptionRole;
		case XKB_KEY_Meta_L:
			return kLeftCommandRole;
		case XKB_KEY_Meta_R:
			return kRightCommandRole;
	}
	for (int32 role = kCapsLockRole; role <= kMenuRole; role++) {
		if (kXkbRoles[role - 1].sym == sym)
			return role;
	}
	return 0;
}

// Keys in ascending order, the first key of a role keeps it; the level-three
// shifts are placed first, since they are what reaches the option tables.
void ReadRoles(xkb_keymap* keymap, KeymapData* data)
{
	for (bool levelThreePass : {true, false}) {
		for (int32 i = 0; i < kEvdevKeyCount; i++) {
			xkb_keycode_t code = kEvdevKeys[i].evdev + kXKeycodeOffset;
			xkb_keysym_t sym = FirstLevelKeysym(keymap, code);
			if ((sym == XKB_KEY_ISO_Level3_Shift) != levelThreePass)
				continue;
			int32 role = RoleOfKeysym(sym, kEvdevKeys[i].key);
			if (role == 0 || data->modifierKeys[role - 1] != 0)
				continue;
			bool needsModifier = kXkbRoles[role - 1].modifier != nullptr;
			if (needsModifier && ModifiersOfKey(keymap, code) == 0)
				continue;
			data->modifierKeys[role - 1] = kEvdevKeys[i].key;
		}
	}
}

}	// namespace

void ReadXkbKeymap(xkb_keymap* keymap, KeymapData* data)
{
	*data = KeymapData{};
	data->version = kImportedVersion;
	ReadTables(keymap, data);
	ReadRoles(keymap, data);
}

}	// namespace BPrivate
