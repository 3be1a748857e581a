/*
 * Steps one xkb_state through each group, modifier mask and keycode of a keymap and keeps the
 * results in a flat table of cells, which later queries read without the keymap. OfDisplay and
 * OfKeymap both fill the table through ReadStates, which sets the group count and keycode range
 * that Index depends on. Syms and Level reach a cell through Find, which turns an unknown keycode
 * into "nothing", so DifferencesFrom can compare keyboards of different sizes.
 */
#include "KeyStates.h"

#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "DisplaySnapshot.h"

namespace {

const char* const kRealModifiers[] = {
	"Shift", "Lock", "Control", "Mod1", "Mod2", "Mod3", "Mod4", "Mod5"};

// The real modifiers (the first eight) that a key giving `sym` sets.
unsigned
RealMaskOfKeyGiving(xkb_keymap* keymap, xkb_keysym_t sym)
{
	return MaskOfKeyGiving(keymap, sym) & 0xff;
}

std::string
SymNames(const std::vector<xkb_keysym_t>& syms)
{
	std::string text;
	for (xkb_keysym_t sym : syms) {
		char name[64];
		// A keysym without a name is shown as its number, so it still appears in the line.
		if (xkb_keysym_get_name(sym, name, sizeof(name)) < 0)
			snprintf(name, sizeof(name), "0x%x", (unsigned)sym);
		text += (text.empty() ? "" : " ") + std::string(name);
	}
	return text.empty() ? "none" : text;
}

std::string
KeymapText(xkb_keymap* keymap)
{
	// The returned string belongs to the caller, hence the free; a failed conversion gives null
	// and becomes an empty text.
	char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
	std::string result(text != nullptr ? text : "");
	free(text);
	return result;
}

} // namespace

bool
StateOfKey::operator<(const StateOfKey& other) const
{
	return std::tie(keycode, group, mask)
		< std::tie(other.keycode, other.group, other.mask);
}

std::string
MaskNames(unsigned mask)
{
	std::string text;
	// Bits above the eighth are ignored: 0x81 gives "Shift+Mod5", 0x100 gives "none".
	for (unsigned bit = 0; bit < 8; bit++) {
		if ((mask & (1u << bit)) != 0)
			text +=
				(text.empty() ? "" : "+") + std::string(kRealModifiers[bit]);
	}
	return text.empty() ? "none" : text;
}

KeyStates
KeyStates::OfDisplay(const std::string& name)
{
	KeyStates states;
	xkb_keymap* keymap = ReadDisplayKeymap(name, &states.fModifiers);
	states.fValid = keymap != nullptr;
	states.fHasModifierMap = keymap != nullptr;
	if (keymap != nullptr) {
		states.ReadStates(keymap);
		states.fText = KeymapText(keymap);
	}
	// OfDisplay owns the keymap it read and releases it here, which does nothing for null;
	// OfKeymap leaves its caller's reference alone.
	xkb_keymap_unref(keymap);
	return states;
}

KeyStates
KeyStates::OfKeymap(xkb_keymap* keymap)
{
	KeyStates states;
	states.fValid = keymap != nullptr;
	if (keymap != nullptr)
		states.ReadStates(keymap);
	return states;
}

void
KeyStates::ReadStates(xkb_keymap* keymap)
{
	fGroupCount = xkb_keymap_num_layouts(keymap);
	fMinimum = xkb_keymap_min_keycode(keymap);
	fMaximum = xkb_keymap_max_keycode(keymap);
	fLevelThree = RealMaskOfKeyGiving(keymap, XKB_KEY_ISO_Level3_Shift);
	fNumLock = RealMaskOfKeyGiving(keymap, XKB_KEY_Num_Lock);
	// The keycode range includes both ends: 2 groups with keycodes 8 to 255 make 2 * 256 * 248 =
	// 126976 cells.
	fCells.assign(size_t(fGroupCount) * kMasks * (fMaximum - fMinimum + 1), {});
	xkb_state* state = xkb_state_new(keymap);
	for (unsigned group = 0; group < fGroupCount; group++) {
		for (unsigned mask = 0; mask < kMasks; mask++) {
			// The mask goes in as held modifiers and the group as the locked layout. The call
			// replaces the whole state, so nothing carries over from the previous round.
			xkb_state_update_mask(state, mask, 0, 0, 0, 0, group);
			for (xkb_keycode_t keycode = fMinimum; keycode <= fMaximum;
				 keycode++) {
				Cell& cell = fCells[Index({keycode, group, mask})];
				xkb_layout_index_t layout =
					xkb_state_key_get_layout(state, keycode);
				// A key without layouts keeps the default cell, whose level -1 marks it as absent.
				if (layout == XKB_LAYOUT_INVALID)
					continue;
				cell.level = xkb_state_key_get_level(state, keycode, layout);
				cell.sym = xkb_state_key_get_one_sym(state, keycode);
				const xkb_keysym_t* syms;
				int count = xkb_state_key_get_syms(state, keycode, &syms);
				// The single-keysym call also gives NoSymbol for a level with several keysyms, so
				// those are copied here; the array itself belongs to libxkbcommon.
				if (cell.sym == XKB_KEY_NoSymbol && count > 0)
					cell.syms.assign(syms, syms + count);
			}
		}
	}
	xkb_state_unref(state);
}

size_t
KeyStates::Index(const StateOfKey& state) const
{
	// Keycodes vary fastest, then masks, then groups. With keycodes 8 to 255, keycode 38 in group
	// 1 under mask 1 is (256 + 1) * 248 + 30 = 63766. Nothing is checked here: Find bounds the
	// keycode and group, but the mask must come in below kMasks.
	return (size_t(state.group) * kMasks + state.mask)
		* (fMaximum - fMinimum + 1)
		+ (state.keycode - fMinimum);
}

// A group the keyboard lacks is the one a lock there wraps to.
const KeyStates::Cell*
KeyStates::Find(const StateOfKey& state) const
{
	// The test for no groups also keeps the modulo below from dividing by zero.
	if (fGroupCount == 0 || state.keycode < fMinimum
		|| state.keycode > fMaximum)
		return nullptr;
	return &fCells[Index(
		{state.keycode, state.group % fGroupCount, state.mask})];
}

std::vector<xkb_keysym_t>
KeyStates::Syms(const StateOfKey& state) const
{
	const Cell* cell = Find(state);
	if (cell == nullptr)
		return {};
	if (cell->sym != XKB_KEY_NoSymbol)
		return {cell->sym};
	return cell->syms;
}

int
KeyStates::Level(const StateOfKey& state) const
{
	const Cell* cell = Find(state);
	return cell == nullptr ? -1 : cell->level;
}

bool
KeyStates::HasKey(unsigned keycode) const
{
	// One state is enough, as a key with a layout has a level in each of them.
	return Level({keycode, 0, 0}) >= 0;
}

unsigned
KeyStates::ModifiersOfType(unsigned keycode, unsigned group) const
{
	unsigned used = 0;
	for (unsigned mask = 0; mask < kMasks; mask++) {
		for (unsigned bit = 0; bit < 8; bit++) {
			// A modifier counts if flipping it alone changes the level under at least one mask,
			// which also finds one that matters only together with another.
			if (Level({keycode, group, mask})
				!= Level({keycode, group, mask ^ (1u << bit)}))
				used |= 1u << bit;
		}
	}
	return used;
}

std::string
KeyStates::StateLine(const StateOfKey& state, const KeyStates& before) const
{
	auto side = [&state](const KeyStates& states) {
		return SymNames(states.Syms(state)) + " (level "
			+ std::to_string(states.Level(state) + 1) + ")";
	};
	return "keycode " + std::to_string(state.keycode) + " group "
		+ std::to_string(state.group + 1) + " " + MaskNames(state.mask) + ": "
		+ side(before) + " -> " + side(*this);
}

std::vector<std::string>
KeyStates::DifferencesFrom(
	const KeyStates& before, const StateFilter& filter) const
{
	std::vector<std::string> lines;
	// An unreadable side has an empty table, so one line replaces a difference for each state.
	if (fValid != before.fValid)
		return {std::string("keyboard: ")
			+ (before.fValid ? "read" : "unreadable") + " -> "
			+ (fValid ? "read" : "unreadable")};
	if (fGroupCount != before.fGroupCount) {
		lines.push_back("groups: " + std::to_string(before.fGroupCount) + " -> "
			+ std::to_string(fGroupCount));
	}
	// The loops cover both keyboards: a keycode on one side only compares against no keysyms and
	// level -1, and a missing group against the one it wraps to.
	unsigned groups = std::max(fGroupCount, before.fGroupCount);
	unsigned minimum = std::min(fMinimum, before.fMinimum),
			 maximum = std::max(fMaximum, before.fMaximum);
	for (unsigned keycode = minimum; keycode <= maximum; keycode++) {
		for (unsigned group = 0; group < groups; group++) {
			for (unsigned mask = 0; mask < kMasks; mask++) {
				StateOfKey state = {keycode, group, mask};
				if (!filter.compared(state))
					continue;
				if (Syms(state) != before.Syms(state)
					|| (filter.levelCounts(state)
						&& Level(state) != before.Level(state)))
					lines.push_back(StateLine(state, before));
			}
		}
	}
	// Only OfDisplay reads a modifier map; without this test the zeros of a compiled keymap would
	// be listed as differences.
	if (!fHasModifierMap || !before.fHasModifierMap)
		return lines;
	for (unsigned keycode = 0; keycode < fModifiers.size(); keycode++) {
		if (fModifiers[keycode] == before.fModifiers[keycode]
			|| !filter.modifierMapCompared(keycode))
			continue;
		lines.push_back("modifier map: keycode " + std::to_string(keycode) + " "
			+ MaskNames(before.fModifiers[keycode]) + " -> "
			+ MaskNames(fModifiers[keycode]));
	}
	return lines;
}
