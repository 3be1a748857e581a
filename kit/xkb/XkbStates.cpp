/*
 * Builds one xkb_state for each of the sixteen modifier combinations up front, so finding what a
 * key types is an array index and one libxkbcommon call. The constructor takes most masks from the
 * keymap by modifier name, but finds level three by pressing keys in scratch states. Table numbers
 * and combinations are converted by plain bit arithmetic that needs no keymap.
 */
#include "XkbStates.h"

#include <KeymapData.h>

namespace BPrivate {

namespace {

xkb_mod_mask_t
ModifierMask(xkb_keymap* keymap, const char* name)
{
	// A name the keymap lacks gives an empty mask: shifting by XKB_MOD_INVALID would be undefined.
	xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
	return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t(1) << index;
}

} // namespace

// Wherever the key sits: us puts ISO_Level3_Shift on keycode 92.
xkb_mod_mask_t
ModifiersOfKeyGiving(xkb_keymap* keymap, xkb_keysym_t sym)
{
	xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
	for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= last;
		 code++) {
		if (FirstLevelKeysym(keymap, code) != sym)
			continue;
		xkb_mod_mask_t mask = ModifiersOfKey(keymap, code);
		// A key may carry the keysym and still set no modifier, so the search goes on to the next
		// one.
		if (mask != 0)
			return mask;
	}
	return 0;
}

xkb_mod_mask_t
LevelThreeMask(xkb_keymap* keymap)
{
	xkb_mod_mask_t mask =
		ModifiersOfKeyGiving(keymap, XKB_KEY_ISO_Level3_Shift);
	return mask != 0 ? mask : ModifierMask(keymap, "Mod5");
}

XkbStates::XkbStates(xkb_keymap* keymap)
{
	xkb_mod_mask_t shift = ModifierMask(keymap, XKB_MOD_NAME_SHIFT);
	xkb_mod_mask_t lock = ModifierMask(keymap, XKB_MOD_NAME_CAPS);
	xkb_mod_mask_t numLock = ModifierMask(keymap, XKB_MOD_NAME_NUM);
	xkb_mod_mask_t levelThree = LevelThreeMask(keymap);
	for (int32 combination = 0; combination < kStateCount; combination++) {
		// Combination 9, for example, holds Shift and level three and locks nothing.
		xkb_mod_mask_t held = ((combination & kStateShift) != 0 ? shift : 0)
			| ((combination & kStateLevelThree) != 0 ? levelThree : 0);
		xkb_mod_mask_t locked = ((combination & kStateLock) != 0 ? lock : 0)
			| ((combination & kStateNumLock) != 0 ? numLock : 0);
		fStates[combination] = xkb_state_new(keymap);
		xkb_state_update_mask(fStates[combination], held, 0, locked, 0, 0, 0);
	}
}

XkbStates::~XkbStates()
{
	for (xkb_state* state : fStates)
		xkb_state_unref(state);
}

xkb_keysym_t
XkbStates::Keysym(xkb_keycode_t keycode, int32 combination) const
{
	return xkb_state_key_get_one_sym(fStates[combination], keycode);
}

uint32
XkbStates::Utf32(xkb_keycode_t keycode, int32 combination) const
{
	return xkb_state_key_get_utf32(fStates[combination], keycode);
}

int32
XkbStates::CombinationOfTable(int32 table, bool keypad)
{
	// The offset's bits are shift, lock and level three. Offset 3 gives 1 | 2 = 3 on a letter key,
	// but 4 | 2 = 6 on the keypad.
	int32 bits = table - kNormalTable;
	int32 shift = (bits & 1) != 0 ? (keypad ? kStateNumLock : kStateShift) : 0;
	return shift | ((bits & 2) != 0 ? kStateLock : 0)
		| ((bits & 4) != 0 ? kStateLevelThree : 0);
}

int32
XkbStates::TableOfCombination(int32 combination, bool keypad)
{
	bool shift = (combination & kStateShift) != 0;
	// On the keypad Shift and Num Lock cancel out: combination 5 selects the normal table, while 1
	// or 4 alone selects the shifted one. Elsewhere Num Lock has no effect.
	if (keypad && (combination & kStateNumLock) != 0)
		shift = !shift;
	return kNormalTable + (shift ? 1 : 0)
		+ ((combination & kStateLock) != 0 ? 2 : 0)
		+ ((combination & kStateLevelThree) != 0 ? 4 : 0);
}

xkb_mod_mask_t
ModifiersOfKey(xkb_keymap* keymap, xkb_keycode_t keycode)
{
	xkb_state* state = xkb_state_new(keymap);
	xkb_state_update_key(state, keycode, XKB_KEY_DOWN);
	// Effective modifiers include locked ones, so a locking key such as Caps Lock counts too.
	xkb_mod_mask_t mask =
		xkb_state_serialize_mods(state, XKB_STATE_MODS_EFFECTIVE);
	xkb_state_unref(state);
	return mask;
}

xkb_keysym_t
FirstLevelKeysym(xkb_keymap* keymap, xkb_keycode_t keycode)
{
	const xkb_keysym_t* syms;
	int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, 0, 0, &syms);
	return count > 0 ? syms[0] : XKB_KEY_NoSymbol;
}

} // namespace BPrivate
