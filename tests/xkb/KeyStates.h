// The states of a keyboard, read through libxkbcommon: for each keycode, each
// configured group and each combination of real modifiers read (all 256 of
// the eight, or the 16 that typing uses: Shift, Caps Lock, Num Lock and the
// level-three shift), the keysyms it types and the level it selects; and,
// read from an X display, the core modifier map and the keymap's text. Two
// of them give their differences, one line each, over a chosen part of the
// states.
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

// One line of a comparison: a state's, a modifier map entry's (state.mask
// 0), or, with keycode 0, the whole keyboard's (read or not, its groups).
struct StateDifference {
	StateOfKey state;
	bool modifierMap;
	std::string text;
};

class KeyStates {
public:
	enum { kMasks = 256, kTypingModifiers = 4 };
	// Which masks are read.
	enum class Masks { kEvery, kTyping };

	// The keyboard of X display `name` (":N"); IsValid() is false when it
	// cannot be read.
	static KeyStates OfDisplay(
		const std::string& name, Masks masks = Masks::kEvery);
	// A compiled keymap (no modifier map, no text).
	static KeyStates OfKeymap(xkb_keymap* keymap, Masks masks = Masks::kEvery);

	bool IsValid() const { return fValid; }
	unsigned GroupCount() const { return fGroupCount; }
	const std::string& Text() const { return fText; }

	// What the state types: one keysym, capitalised by Lock as a program
	// sees it, or its level's keysyms where there are several; empty when
	// it types nothing or its mask was not read.
	std::vector<xkb_keysym_t> Syms(const StateOfKey& state) const;
	// The level (0-based) the state selects, -1 when the key has none.
	int Level(const StateOfKey& state) const;
	// The real modifiers whose level matters for the key in the group.
	unsigned ModifiersOfType(unsigned keycode, unsigned group) const;
	// The real modifiers a key giving ISO_Level3_Shift sets, and those of
	// the virtual modifier NumLock.
	unsigned LevelThreeMask() const { return fLevelThree; }
	unsigned NumLockMask() const { return fNumLock; }
	// The real modifiers of a combination of what typing uses: bit 0 Shift,
	// 1 Lock, 2 Num Lock, 3 the level-three shift (Mod2 and Mod5 where no
	// key sets these two, as X's own keymaps have them). Masks::kTyping
	// reads the 16 combinations.
	unsigned TypingMask(unsigned combination) const;
	bool HasKey(unsigned keycode) const;

	// Each state where `this` differs from `before`, as "keycode 38 group 1
	// Shift+Mod5: a (level 2) -> b (level 1)", and "modifier map: keycode
	// 50 Shift -> none"; "groups: 2 -> 1" first. Only what `filter`
	// compares.
	std::vector<StateDifference> Differences(
		const KeyStates& before, const StateFilter& filter = {}) const;
	// Their lines.
	std::vector<std::string> DifferencesFrom(
		const KeyStates& before, const StateFilter& filter = {}) const;

private:
	struct Cell {
		int16_t level = -1;
		xkb_keysym_t sym = XKB_KEY_NoSymbol; // the one keysym, if any
		std::vector<xkb_keysym_t> syms; // where there are several
	};

	void ReadStates(xkb_keymap* keymap, Masks masks);
	void ChooseMasks(Masks masks);
	const Cell* Find(const StateOfKey& state) const;
	size_t Index(const StateOfKey& state) const;
	std::string StateLine(
		const StateOfKey& state, const KeyStates& before) const;
	void AddModifierMapDifferences(const KeyStates& before,
		const StateFilter& filter,
		std::vector<StateDifference>* differences) const;

	bool fValid = false;
	unsigned fGroupCount = 0;
	unsigned fMinimum = 0, fMaximum = 0;
	unsigned fLevelThree = 0, fNumLock = 0;
	// The masks read, lowest first, and each mask's place among them (-1:
	// not read).
	std::vector<unsigned> fMasks;
	std::array<int16_t, kMasks> fSlots = {};
	std::vector<Cell> fCells;
	bool fHasModifierMap = false;
	std::array<uint8_t, 256> fModifiers = {};
	std::string fText;
};

// The names of the real modifiers of a mask ("Shift+Mod5", "none").
std::string MaskNames(unsigned mask);

#endif
