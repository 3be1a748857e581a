/*
 * Reads a keyboard, from an X display or a compiled keymap, into a flat table with one cell for
 * each group, modifier mask and keycode, and answers lookups and comparisons from that table.
 * OfDisplay and OfKeymap both go through ReadStates, which finds the Num Lock and level-three
 * modifiers, picks the masks and fills the cells. Syms and Level reach the table through Find, and
 * Differences compares two tables through them. The core modifier map is kept apart, since only a
 * display has one.
 */
#include "KeyStates.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include <X11/X.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

namespace {

const char* const kRealModifiers[] = {
	"Shift", "Lock", "Control", "Mod1", "Mod2", "Mod3", "Mod4", "Mod5"};

// The real modifiers (the first eight) set while a key whose first level
// is `sym` is down alone; 0 when no key gives it.
unsigned
RealMaskOfKeyGiving(xkb_keymap* keymap, xkb_keysym_t sym)
{
	xkb_state* state = xkb_state_new(keymap);
	xkb_mod_mask_t mask = 0;
	for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap);
		 mask == 0 && keycode <= xkb_keymap_max_keycode(keymap); keycode++) {
		const xkb_keysym_t* syms;
		if (xkb_keymap_key_get_syms_by_level(keymap, keycode, 0, 0, &syms) != 1
			|| syms[0] != sym)
			continue;
		xkb_state_update_key(state, keycode, XKB_KEY_DOWN);
		mask = xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED);
		xkb_state_update_key(state, keycode, XKB_KEY_UP);
	}
	xkb_state_unref(state);
	// Virtual modifiers sit above the low eight bits and are dropped, as the masks here hold real
	// ones only.
	return mask & 0xff;
}

bool
ReadModifierMap(
	xcb_connection_t* connection, std::array<uint8_t, 256>* modifiers)
{
	xcb_get_modifier_mapping_reply_t* modifierMap =
		xcb_get_modifier_mapping_reply(
			connection, xcb_get_modifier_mapping(connection), nullptr);
	if (modifierMap == nullptr)
		return false;
	const xcb_keycode_t* listed =
		xcb_get_modifier_mapping_keycodes(modifierMap);
	unsigned perModifier = modifierMap->keycodes_per_modifier;
	*modifiers = {};
	// The reply is eight rows of perModifier keycodes, in the order of kRealModifiers, padded with
	// 0. With 4 to a row, entry 5 belongs to row 1, so keycode 66 there sets bit 1, Lock, giving
	// 2.
	for (unsigned modifier = 0; modifier < 8; modifier++) {
		for (unsigned i = 0; i < perModifier; i++) {
			if (xcb_keycode_t keycode = listed[modifier * perModifier + i])
				(*modifiers)[keycode] |= 1u << modifier;
		}
	}
	free(modifierMap);
	return true;
}

xkb_keymap*
ReadKeymap(xcb_connection_t* connection, std::array<uint8_t, 256>* modifiers)
{
	if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION,
			XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS,
			nullptr, nullptr, nullptr, nullptr)
		|| !ReadModifierMap(connection, modifiers))
		return nullptr;
	xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
	xkb_keymap* keymap = context == nullptr
		? nullptr
		: xkb_x11_keymap_new_from_device(context, connection,
			xkb_x11_get_core_keyboard_device_id(connection),
			XKB_KEYMAP_COMPILE_NO_FLAGS);
	xkb_context_unref(context);
	return keymap;
}

// The keyboard of X display `name` compiled by libxkbcommon-x11, and in
// `modifiers`, for each keycode, the real modifiers whose list in the core
// modifier map holds it; null when it cannot be read.
xkb_keymap*
ReadDisplayKeymap(const std::string& name, std::array<uint8_t, 256>* modifiers)
{
	// xcb_connect gives a connection object even when it fails, so the error is asked for
	// separately and the disconnect below runs in both cases.
	xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
	xkb_keymap* keymap = xcb_connection_has_error(connection) == 0
		? ReadKeymap(connection, modifiers)
		: nullptr;
	xcb_disconnect(connection);
	return keymap;
}

std::string
SymNames(const std::vector<xkb_keysym_t>& syms)
{
	std::string text;
	for (xkb_keysym_t sym : syms) {
		char name[64];
		if (xkb_keysym_get_name(sym, name, sizeof(name)) < 0)
			snprintf(name, sizeof(name), "0x%x", (unsigned)sym);
		text += (text.empty() ? "" : " ") + std::string(name);
	}
	return text.empty() ? "none" : text;
}

std::string
KeymapText(xkb_keymap* keymap)
{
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
	for (unsigned bit = 0; bit < 8; bit++) {
		if ((mask & (1u << bit)) != 0)
			text +=
				(text.empty() ? "" : "+") + std::string(kRealModifiers[bit]);
	}
	return text.empty() ? "none" : text;
}

KeyStates
KeyStates::OfDisplay(const std::string& name, Masks masks)
{
	KeyStates states;
	xkb_keymap* keymap = ReadDisplayKeymap(name, &states.fModifiers);
	states.fValid = keymap != nullptr;
	states.fHasModifierMap = keymap != nullptr;
	if (keymap != nullptr) {
		states.ReadStates(keymap, masks);
		states.fText = KeymapText(keymap);
	}
	xkb_keymap_unref(keymap);
	return states;
}

KeyStates
KeyStates::OfKeymap(xkb_keymap* keymap, Masks masks)
{
	KeyStates states;
	states.fValid = keymap != nullptr;
	if (keymap != nullptr)
		states.ReadStates(keymap, masks);
	return states;
}

unsigned
KeyStates::TypingMask(unsigned combination) const
{
	// Without a Num Lock or level-three key, Mod2 and Mod5 stand in, so each combination still has
	// a mask. With those, combination 5 (Shift and Num Lock) gives 1 | 16 = 17.
	const unsigned modifiers[kTypingModifiers] = {ShiftMask, LockMask,
		fNumLock != 0 ? fNumLock : Mod2Mask,
		fLevelThree != 0 ? fLevelThree : Mod5Mask};
	unsigned mask = 0;
	for (unsigned bit = 0; bit < kTypingModifiers; bit++)
		mask |= (combination & (1u << bit)) != 0 ? modifiers[bit] : 0;
	return mask;
}

void
KeyStates::ChooseMasks(Masks masks)
{
	fMasks.clear();
	const unsigned count = masks == Masks::kEvery
		? unsigned(kMasks)
		: 1u << unsigned(kTypingModifiers);
	for (unsigned i = 0; i < count; i++) {
		const unsigned mask = masks == Masks::kEvery ? i : TypingMask(i);
		// Two typing modifiers may share a real one, which makes combinations coincide; each mask
		// is kept once so that it has one slot.
		if (std::find(fMasks.begin(), fMasks.end(), mask) == fMasks.end())
			fMasks.push_back(mask);
	}
	std::sort(fMasks.begin(), fMasks.end());
	fSlots.fill(-1);
	for (size_t slot = 0; slot < fMasks.size(); slot++)
		fSlots[fMasks[slot]] = int16_t(slot);
}

void
KeyStates::ReadStates(xkb_keymap* keymap, Masks masks)
{
	fGroupCount = xkb_keymap_num_layouts(keymap);
	fMinimum = xkb_keymap_min_keycode(keymap);
	fMaximum = xkb_keymap_max_keycode(keymap);
	// Both must be known before ChooseMasks, which builds the typing masks from them.
	fLevelThree = RealMaskOfKeyGiving(keymap, XKB_KEY_ISO_Level3_Shift);
	fNumLock = RealMaskOfKeyGiving(keymap, XKB_KEY_Num_Lock);
	ChooseMasks(masks);
	// Two groups, 16 masks and keycodes 8 to 255 make 2 * 16 * 248 = 7936 cells.
	fCells.assign(
		size_t(fGroupCount) * fMasks.size() * (fMaximum - fMinimum + 1), {});
	xkb_state* state = xkb_state_new(keymap);
	for (unsigned group = 0; group < fGroupCount; group++) {
		for (unsigned mask : fMasks) {
			// The mask goes in as held modifiers and the group as the locked layout, so
			// libxkbcommon wraps the group for a key that has fewer.
			xkb_state_update_mask(state, mask, 0, 0, 0, 0, group);
			for (xkb_keycode_t keycode = fMinimum; keycode <= fMaximum;
				 keycode++) {
				Cell& cell = fCells[Index({keycode, group, mask})];
				xkb_layout_index_t layout =
					xkb_state_key_get_layout(state, keycode);
				if (layout == XKB_LAYOUT_INVALID)
					continue;
				cell.level = xkb_state_key_get_level(state, keycode, layout);
				cell.sym = xkb_state_key_get_one_sym(state, keycode);
				const xkb_keysym_t* syms;
				int count = xkb_state_key_get_syms(state, keycode, &syms);
				// The single-keysym call gives NoSymbol for a level with several keysyms, so the
				// list is kept for those. It is copied because syms points into memory the table
				// does not own.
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
	// Keycodes run fastest, then mask slots, then groups. With keycodes 8 to 255 and 16 masks,
	// keycode 38 in group 1 at slot 3 is (1 * 16 + 3) * 248 + 30 = 4742. Nothing is checked here:
	// group, mask and keycode must be ones the table holds.
	return (size_t(state.group) * fMasks.size() + fSlots[state.mask])
		* (fMaximum - fMinimum + 1)
		+ (state.keycode - fMinimum);
}

// A group the keyboard lacks is the one a lock there wraps to.
const KeyStates::Cell*
KeyStates::Find(const StateOfKey& state) const
{
	// The zero test also keeps the modulo below from dividing by zero, and the range test on the
	// mask must come before it indexes fSlots.
	if (fGroupCount == 0 || state.keycode < fMinimum || state.keycode > fMaximum
		|| state.mask >= kMasks || fSlots[state.mask] < 0)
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
	// -1 stands for a state outside the table; StateLine prints it as level 0.
	return cell == nullptr ? -1 : cell->level;
}

bool
KeyStates::HasKey(unsigned keycode) const
{
	return Level({keycode, 0, 0}) >= 0;
}

unsigned
KeyStates::ModifiersOfType(unsigned keycode, unsigned group) const
{
	unsigned used = 0;
	for (unsigned mask : fMasks) {
		for (unsigned bit = 0; bit < 8; bit++) {
			// Flips one modifier at a time and compares levels; a pair counts only if both masks
			// were read. A key at level 0 under mask 0 and level 1 under mask 1 depends on Shift,
			// so bit 0 is set.
			if (fSlots[mask ^ (1u << bit)] >= 0
				&& Level({keycode, group, mask})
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

std::vector<StateDifference>
KeyStates::Differences(const KeyStates& before, const StateFilter& filter) const
{
	std::vector<StateDifference> differences;
	// When just one side could be read, this is the sole line, as there is no second table to
	// compare.
	if (fValid != before.fValid)
		return {{{0, 0, 0}, false,
			std::string("keyboard: ") + (before.fValid ? "read" : "unreadable")
				+ " -> " + (fValid ? "read" : "unreadable")}};
	if (fGroupCount != before.fGroupCount) {
		differences.push_back({{0, 0, 0}, false,
			"groups: " + std::to_string(before.fGroupCount) + " -> "
				+ std::to_string(fGroupCount)});
	}
	// Walks the larger count: going from one group to two, group 1 is compared with group 0 of the
	// old keyboard, since Find wraps 1 % 1 to 0.
	unsigned groups = std::max(fGroupCount, before.fGroupCount);
	unsigned minimum = std::min(fMinimum, before.fMinimum),
			 maximum = std::max(fMaximum, before.fMaximum);
	for (unsigned keycode = minimum; keycode <= maximum; keycode++) {
		for (unsigned group = 0; group < groups; group++) {
			for (unsigned mask : fMasks) {
				StateOfKey state = {keycode, group, mask};
				if (!filter.compared(state))
					continue;
				if (Syms(state) != before.Syms(state)
					|| (filter.levelCounts(state)
						&& Level(state) != before.Level(state)))
					differences.push_back(
						{state, false, StateLine(state, before)});
			}
		}
	}
	AddModifierMapDifferences(before, filter, &differences);
	return differences;
}

void
KeyStates::AddModifierMapDifferences(const KeyStates& before,
	const StateFilter& filter, std::vector<StateDifference>* differences) const
{
	// A side read by OfKeymap has no map, so there is nothing to compare with.
	if (!fHasModifierMap || !before.fHasModifierMap)
		return;
	for (unsigned keycode = 0; keycode < fModifiers.size(); keycode++) {
		// Each entry is a set of real modifiers: 2 before and 4 now reads "Lock -> Control".
		if (fModifiers[keycode] == before.fModifiers[keycode]
			|| !filter.modifierMapCompared(keycode))
			continue;
		differences->push_back({{keycode, 0, 0}, true,
			"modifier map: keycode " + std::to_string(keycode) + " "
				+ MaskNames(before.fModifiers[keycode]) + " -> "
				+ MaskNames(fModifiers[keycode])});
	}
}

std::vector<std::string>
KeyStates::DifferencesFrom(
	const KeyStates& before, const StateFilter& filter) const
{
	std::vector<std::string> lines;
	for (const StateDifference& difference : Differences(before, filter))
		lines.push_back(difference.text);
	return lines;
}
