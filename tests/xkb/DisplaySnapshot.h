// What the keyboard of an X display types, read once (KeyStates): the
// keysyms of every key in every group under each combination of Shift, Caps
// Lock, Num Lock and the level-three shift, and the core modifier map. Two
// snapshots give their differences, one line each.
#ifndef _DISPLAY_SNAPSHOT_H
#define _DISPLAY_SNAPSHOT_H

#include <string>
#include <vector>

#include <xkbcommon/xkbcommon.h>

#include "KeyStates.h"

// A keycode of 0 is a difference of the whole keymap (its group count).
// Groups count from 0, as xkb layout indices do; the lines name them from 1,
// as the XKB text does ("group 1" is group 0 here).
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

	bool IsValid() const { return fStates.IsValid(); }
	unsigned GroupCount() const { return fStates.GroupCount(); }

	// What changed from `other` to this one, in the keysyms (not the
	// levels) and the modifier map: the lines of KeyStates ("keycode 38
	// group 1 Shift: a (level 1) -> b (level 1)", "modifier map: keycode 50
	// Shift -> none", "groups: 2 -> 1"); empty when they type alike. A group
	// one of them lacks is the group a lock there wraps to.
	std::vector<Difference> DifferencesFrom(const DisplaySnapshot& other) const;

	// What a key state types: its one keysym, capitalised by Caps Lock as a
	// program sees it, or its level's keysyms where there are several; empty
	// when it types nothing, also in a group the keyboard lacks.
	std::vector<xkb_keysym_t> Syms(
		unsigned keycode, unsigned group, unsigned combination) const;

private:
	unsigned CombinationOf(unsigned mask) const;

	KeyStates fStates;
};

// Runs /usr/bin/setxkbmap on the display with `args`; its exit status.
int Setxkbmap(const std::string& display, std::vector<std::string> args);

// The differences' lines, each ending in a line feed.
std::string Lines(const std::vector<Difference>& differences);

#endif
