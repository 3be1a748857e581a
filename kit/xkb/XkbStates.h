// The modifier states that the Be tables stand for, as states of an XKB
// keymap's first group: every combination of Shift, Caps Lock, Num Lock and
// the level-three shift.
#ifndef _XKB_STATES_H
#define _XKB_STATES_H

#include <xkbcommon/xkbcommon.h>

#include <SupportDefs.h>

namespace BPrivate {

enum {
	kStateShift = 1,
	kStateLock = 2,
	kStateNumLock = 4,
	kStateLevelThree = 8,
	kStateCount = 16
};

class XkbStates {
public:
	explicit XkbStates(xkb_keymap* keymap);
	~XkbStates();
	XkbStates(const XkbStates&) = delete;
	XkbStates& operator=(const XkbStates&) = delete;

	// What the key types in group 1 with the modifiers of `combination`
	// (Shift and the level-three shift held, Lock and Num Lock locked).
	xkb_keysym_t Keysym(xkb_keycode_t keycode, int32 combination) const;
	uint32 Utf32(xkb_keycode_t keycode, int32 combination) const;

	// The state that Be table 1-8 is read from: Shift, Caps Lock and option
	// as the level-three shift; on the keypad Num Lock stands for Shift, as
	// a Be keypad reads its shift tables with Num Lock on.
	static int32 CombinationOfTable(int32 table, bool keypad);
	// The Be table 1-8 that a state selects on a key.
	static int32 TableOfCombination(int32 combination, bool keypad);

private:
	xkb_state* fStates[kStateCount];
};

// The real modifiers that pressing the key sets on a keyboard with nothing
// else held.
xkb_mod_mask_t ModifiersOfKey(xkb_keymap* keymap, xkb_keycode_t keycode);

// What the first key whose first level is `sym` sets when pressed; 0 for
// none.
xkb_mod_mask_t ModifiersOfKeyGiving(xkb_keymap* keymap, xkb_keysym_t sym);

// The real modifier of the level-three shift: what a key that carries
// ISO_Level3_Shift sets, Mod5 when there is none.
xkb_mod_mask_t LevelThreeMask(xkb_keymap* keymap);

// The first keysym of the key's first level in group 1.
xkb_keysym_t FirstLevelKeysym(xkb_keymap* keymap, xkb_keycode_t keycode);

} // namespace BPrivate

#endif
