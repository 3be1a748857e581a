// What the keyboard of an X display types, read once through
// libxkbcommon-x11: the keysyms of every key in every group under each
// combination of Shift, Caps Lock, Num Lock and the level-three shift, and the
// core modifier map. Two snapshots give their differences, one line each.
#ifndef _DISPLAY_SNAPSHOT_H
#define _DISPLAY_SNAPSHOT_H

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <xkbcommon/xkbcommon.h>

// Groups count from 0, as xkb layout indices do; the lines name them from 1,
// as the XKB text does ("group 1" is group 0 here).
struct KeyState {
	unsigned keycode;
	unsigned group;
	unsigned combination;

	auto operator<=>(const KeyState&) const = default;
};

// A keycode of 0 is a difference of the whole keymap (its group count).
struct Difference {
	unsigned keycode;
	unsigned group;
	unsigned combination;
	bool modifierMap;
	std::string text;
};

class DisplaySnapshot {
public:
	// The bits of a combination: Shift and the level-three shift held, Caps
	// Lock and Num Lock locked.
	enum {
		kShift = 1,
		kLock = 2,
		kNumLock = 4,
		kLevelThree = 8,
		kCombinations = 16
	};

	// Reads the keyboard of display `name` (":N"); IsValid() is false when
	// it cannot.
	explicit DisplaySnapshot(const std::string& name);
	// Reads a compiled keymap; it has no modifier map here.
	explicit DisplaySnapshot(xkb_keymap* keymap);

	bool IsValid() const { return fValid; }
	unsigned GroupCount() const { return fGroupCount; }

	// What changed from `other` to this one ("keycode 38 group 1 Shift: a ->
	// b", "modifier map: keycode 50 Shift -> none", "groups: 2 -> 1"); empty
	// when they type alike. A group one of them lacks is the group a lock
	// there wraps to; a key one of them lacks types nothing.
	std::vector<Difference> DifferencesFrom(const DisplaySnapshot& other) const;

	// What a key state types: its one keysym, capitalised by Caps Lock as a
	// program sees it, or its level's keysyms where there are several; empty
	// when it types nothing.
	std::vector<xkb_keysym_t> Syms(
		unsigned keycode, unsigned group, unsigned combination) const;

private:
	void ReadStates(xkb_keymap* keymap);
	std::vector<xkb_keysym_t> Wrapped(const KeyState& state) const;

	bool fValid = false;
	unsigned fGroupCount = 0;
	std::map<KeyState, std::vector<xkb_keysym_t>> fSyms;
	// For each keycode, the real modifiers (bit 0 Shift .. bit 7 Mod5) whose
	// list in the core modifier map holds it.
	std::array<uint8_t, 256> fModifiers = {};
};

// The keyboard of X display `name` compiled by libxkbcommon-x11, and in
// `modifiers`, for each keycode, the real modifiers (bit 0 Shift .. bit 7
// Mod5) whose list in the core modifier map holds it; null when it cannot
// be read.
xkb_keymap* ReadDisplayKeymap(
	const std::string& name, std::array<uint8_t, 256>* modifiers);

// Runs /usr/bin/setxkbmap on the display with `args`; its exit status.
int Setxkbmap(const std::string& display, std::vector<std::string> args);

// The modifiers set while a key whose first level is `sym` is down alone;
// 0 when no key gives it.
xkb_mod_mask_t MaskOfKeyGiving(xkb_keymap* keymap, xkb_keysym_t sym);

// The differences' lines, each ending in a line feed.
std::string Lines(const std::vector<Difference>& differences);

#endif
