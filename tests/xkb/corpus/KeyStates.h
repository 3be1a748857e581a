// Every state of a keyboard, read through libxkbcommon: for each keycode,
// each configured group and each of the 256 combinations of the eight real
// modifiers, the keysyms it types and the level it selects; and, read from
// an X display, the core modifier map and the keymap's text. Two of them
// give their differences, one line each, over a chosen part of the states.
#ifndef _KEY_STATES_H
#define _KEY_STATES_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <xkbcommon/xkbcommon.h>

// One state: a keycode in a group (0-based) under a mask of real modifiers
// (bit 0 Shift .. bit 7 Mod5).
struct StateOfKey {
	unsigned keycode;
	unsigned group;
	unsigned mask;

	bool operator<(const StateOfKey& other) const;
	bool operator==(const StateOfKey& other) const = default;
};

// What a comparison looks at: for a state, whether to compare it and, if
// so, whether its level counts (a changed key may have another type whose
// levels differ where it types alike).
struct StateFilter {
	std::function<bool(const StateOfKey&)> compared = [](const StateOfKey&) {
		return true;
	};
	std::function<bool(const StateOfKey&)> levelCounts = [](const StateOfKey&) {
		return true;
	};
	// The keycodes whose modifier map entry is compared.
	std::function<bool(unsigned)> modifierMapCompared = [](unsigned) {
		return true;
	};
};

class KeyStates {
public:
	enum { kMasks = 256 };

	// The keyboard of X display `name` (":N"); IsValid() is false when it
	// cannot be read.
	static KeyStates OfDisplay(const std::string& name);
	// A compiled keymap (no modifier map, no text).
	static KeyStates OfKeymap(xkb_keymap* keymap);

	bool IsValid() const { return fValid; }
	unsigned GroupCount() const { return fGroupCount; }
	const std::string& Text() const { return fText; }

	// What the state types: one keysym, capitalised by Lock as a program
	// sees it, or its level's keysyms where there are several; empty when
	// it types nothing.
	std::vector<xkb_keysym_t> Syms(const StateOfKey& state) const;
	// The level (0-based) the state selects, -1 when the key has none.
	int Level(const StateOfKey& state) const;
	// The real modifiers whose level matters for the key in the group.
	unsigned ModifiersOfType(unsigned keycode, unsigned group) const;
	// The real modifiers a key giving ISO_Level3_Shift sets, and those of
	// the virtual modifier NumLock.
	unsigned LevelThreeMask() const { return fLevelThree; }
	unsigned NumLockMask() const { return fNumLock; }
	bool HasKey(unsigned keycode) const;

	// Each state where `this` differs from `before`, as "keycode 38 group 1
	// Shift+Mod5: a (level 2) -> b (level 1)", and "modifier map: keycode
	// 50 Shift -> none"; "groups: 2 -> 1" first. Only what `filter`
	// compares.
	std::vector<std::string> DifferencesFrom(
		const KeyStates& before, const StateFilter& filter = {}) const;

private:
	struct Cell {
		int16_t level = -1;
		xkb_keysym_t sym = XKB_KEY_NoSymbol; // the one keysym, if any
		std::vector<xkb_keysym_t> syms; // where there are several
	};

	void ReadStates(xkb_keymap* keymap);
	const Cell* Find(const StateOfKey& state) const;
	size_t Index(const StateOfKey& state) const;
	std::string StateLine(
		const StateOfKey& state, const KeyStates& before) const;

	bool fValid = false;
	unsigned fGroupCount = 0;
	unsigned fMinimum = 0, fMaximum = 0;
	unsigned fLevelThree = 0, fNumLock = 0;
	std::vector<Cell> fCells;
	bool fHasModifierMap = false;
	std::array<uint8_t, 256> fModifiers = {};
	std::string fText;
};

// The names of the real modifiers of a mask ("Shift+Mod5", "none").
std::string MaskNames(unsigned mask);

#endif
