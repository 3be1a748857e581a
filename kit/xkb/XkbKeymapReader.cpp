#include "XkbKeymapReader.h"

#include <EvdevKeys.h>
#include <KeyCodes.h>

#include "XkbKeysyms.h"
#include "XkbRoles.h"
#include "XkbStates.h"

namespace BPrivate {

namespace {

const uint32 kImportedVersion = 3;

xkb_mod_mask_t
ModifierMask(xkb_keymap* keymap, const char* name)
{
	xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
	return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t(1) << index;
}

void
ReadTables(xkb_keymap* keymap, KeymapData* data)
{
	XkbStates states(keymap);
	for (int32 table = kNormalTable; table <= kOptionCapsShiftTable; table++) {
		for (int32 i = 0; i < kEvdevKeyCount; i++) {
			uint8 key = kEvdevKeys[i].key;
			xkb_keycode_t code = kEvdevKeys[i].evdev + kXKeycodeOffset;
			int32 combination =
				XkbStates::CombinationOfTable(table, IsKeypadKey(key));
			data->tables[table - 1][key] =
				KeysymToEntry(states.Keysym(code, combination),
					states.Utf32(code, combination));
		}
	}
	xkb_state* control = xkb_state_new(keymap);
	xkb_state_update_mask(
		control, ModifierMask(keymap, XKB_MOD_NAME_CTRL), 0, 0, 0, 0, 0);
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		xkb_keycode_t code = kEvdevKeys[i].evdev + kXKeycodeOffset;
		data->tables[kControlTable - 1][kEvdevKeys[i].key] =
			KeysymToEntry(xkb_state_key_get_one_sym(control, code),
				xkb_state_key_get_utf32(control, code));
	}
	xkb_state_unref(control);
}

bool
IsRightHandKey(uint8 key)
{
	return key == kKeyRightShift || key == kKeyRightCommand
		|| key == kKeyRightControl || key == kKeyRightOption;
}

// The role a key's first-level keysym stands for, 0 for none. Option is the
// level-three shift (AltGr), which is what reaches the option tables; the
// Super keys hold no role, so that they keep the desktop's own symbols.
int32
RoleOfKeysym(xkb_keysym_t sym, uint8 key)
{
	switch (sym) {
		case XKB_KEY_ISO_Level3_Shift:
			return IsRightHandKey(key) ? kRightOptionRole : kLeftOptionRole;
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
void
ReadRoles(xkb_keymap* keymap, KeymapData* data)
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

} // namespace

void
ReadXkbKeymap(xkb_keymap* keymap, KeymapData* data)
{
	*data = KeymapData{};
	data->version = kImportedVersion;
	ReadTables(keymap, data);
	ReadRoles(keymap, data);
}

} // namespace BPrivate
