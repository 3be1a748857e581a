#include "DisplaySnapshot.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <spawn.h>
#include <sys/wait.h>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

extern char** environ;

namespace {

const char* const kRealModifiers[] = {
	"Shift", "Lock", "Control", "Mod1", "Mod2", "Mod3", "Mod4", "Mod5"};
const char* const kCombinationNames[] = {
	"Shift", "Lock", "NumLock", "LevelThree"};

xkb_mod_mask_t
ModifierMask(xkb_keymap* keymap, const char* name)
{
	xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap, name);
	return index == XKB_MOD_INVALID ? 0 : 1u << index;
}

// The modifiers of the level-three shift; Mod5 when no key sets any.
xkb_mod_mask_t
LevelThreeMask(xkb_keymap* keymap)
{
	const xkb_mod_mask_t mask =
		MaskOfKeyGiving(keymap, XKB_KEY_ISO_Level3_Shift);
	return mask != 0 ? mask : ModifierMask(keymap, "Mod5");
}

std::string
Names(unsigned bits, const char* const* names, unsigned count)
{
	std::string text;
	for (unsigned bit = 0; bit < count; bit++) {
		if ((bits & (1u << bit)) != 0)
			text += (text.empty() ? "" : "+") + std::string(names[bit]);
	}
	return text.empty() ? "none" : text;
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

} // namespace

DisplaySnapshot::DisplaySnapshot(const std::string& name)
{
	xkb_keymap* keymap = ReadDisplayKeymap(name, &fModifiers);
	fValid = keymap != nullptr;
	if (keymap != nullptr)
		ReadStates(keymap);
	xkb_keymap_unref(keymap);
}

namespace {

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

} // namespace

xkb_keymap*
ReadDisplayKeymap(const std::string& name, std::array<uint8_t, 256>* modifiers)
{
	xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
	xkb_keymap* keymap = xcb_connection_has_error(connection) == 0
		? ReadKeymap(connection, modifiers)
		: nullptr;
	xcb_disconnect(connection);
	return keymap;
}

DisplaySnapshot::DisplaySnapshot(xkb_keymap* keymap) :
	fValid(keymap != nullptr)
{
	if (keymap != nullptr)
		ReadStates(keymap);
}

// What each state types: the one keysym with Caps Lock's capitalisation, as
// a program sees it, or the level's keysyms where it has several.
void
DisplaySnapshot::ReadStates(xkb_keymap* keymap)
{
	const xkb_mod_mask_t shift = ModifierMask(keymap, XKB_MOD_NAME_SHIFT),
						 lock = ModifierMask(keymap, XKB_MOD_NAME_CAPS),
						 numLock = ModifierMask(keymap, XKB_MOD_NAME_NUM),
						 levelThree = LevelThreeMask(keymap);
	fGroupCount = xkb_keymap_num_layouts(keymap);
	xkb_state* state = xkb_state_new(keymap);
	for (unsigned group = 0; group < fGroupCount; group++) {
		for (unsigned combination = 0; combination < kCombinations;
			 combination++) {
			xkb_state_update_mask(state,
				((combination & kShift) ? shift : 0)
					| ((combination & kLevelThree) ? levelThree : 0),
				0,
				((combination & kLock) ? lock : 0)
					| ((combination & kNumLock) ? numLock : 0),
				0, 0, group);
			for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap);
				 keycode <= xkb_keymap_max_keycode(keymap); keycode++) {
				const xkb_keysym_t* syms;
				int count = xkb_state_key_get_syms(state, keycode, &syms);
				xkb_keysym_t one = xkb_state_key_get_one_sym(state, keycode);
				if (one != XKB_KEY_NoSymbol)
					fSyms[{keycode, group, combination}] = {one};
				else if (count > 0) {
					fSyms[{keycode, group, combination}] =
						std::vector<xkb_keysym_t>(syms, syms + count);
				}
			}
		}
	}
	xkb_state_unref(state);
}

std::vector<Difference>
DisplaySnapshot::DifferencesFrom(const DisplaySnapshot& other) const
{
	std::vector<Difference> differences;
	if (fValid != other.fValid) {
		differences.push_back({0, 0, 0, false,
			std::string("keyboard: ") + (other.fValid ? "read" : "unreadable")
				+ " -> " + (fValid ? "read" : "unreadable")});
	}
	if (fGroupCount != other.fGroupCount) {
		differences.push_back({0, 0, 0, false,
			"groups: " + std::to_string(other.fGroupCount) + " -> "
				+ std::to_string(fGroupCount)});
	}

	std::set<KeyState> states;
	for (const auto& [state, syms] : fSyms)
		states.insert(state);
	for (const auto& [state, syms] : other.fSyms)
		states.insert(state);
	for (const KeyState& state : states) {
		std::vector<xkb_keysym_t> was = other.Wrapped(state);
		std::vector<xkb_keysym_t> is = Wrapped(state);
		if (was == is)
			continue;
		differences.push_back(
			{state.keycode, state.group, state.combination, false,
				"keycode " + std::to_string(state.keycode) + " group "
					+ std::to_string(state.group + 1) + " "
					+ Names(state.combination, kCombinationNames, 4) + ": "
					+ SymNames(was) + " -> " + SymNames(is)});
	}

	for (unsigned keycode = 0; keycode < fModifiers.size(); keycode++) {
		if (fModifiers[keycode] == other.fModifiers[keycode])
			continue;
		differences.push_back({keycode, 0, 0, true,
			"modifier map: keycode " + std::to_string(keycode) + " "
				+ Names(other.fModifiers[keycode], kRealModifiers, 8) + " -> "
				+ Names(fModifiers[keycode], kRealModifiers, 8)});
	}
	return differences;
}

std::vector<xkb_keysym_t>
DisplaySnapshot::Syms(
	unsigned keycode, unsigned group, unsigned combination) const
{
	auto found = fSyms.find({keycode, group, combination});
	return found == fSyms.end() ? std::vector<xkb_keysym_t>() : found->second;
}

std::vector<xkb_keysym_t>
DisplaySnapshot::Wrapped(const KeyState& state) const
{
	if (fGroupCount == 0)
		return {};
	return Syms(state.keycode, state.group % fGroupCount, state.combination);
}

int
Setxkbmap(const std::string& display, std::vector<std::string> args)
{
	args.insert(args.begin(), {"/usr/bin/setxkbmap", "-display", display});
	std::vector<char*> argv;
	for (std::string& arg : args)
		argv.push_back(arg.data());
	argv.push_back(nullptr);
	pid_t pid;
	if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
		return -1;
	int status = 0;
	waitpid(pid, &status, 0);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string
Lines(const std::vector<Difference>& differences)
{
	std::string text;
	for (const Difference& difference : differences)
		text += difference.text + "\n";
	return text;
}

xkb_mod_mask_t
MaskOfKeyGiving(xkb_keymap* keymap, xkb_keysym_t sym)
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
	return mask;
}
