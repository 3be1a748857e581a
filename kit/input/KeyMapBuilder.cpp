/*
 * Flattens a KeymapData into a key_map record and a separate character buffer. Two tables of
 * member pointers turn 1-based table and role numbers into fields of the record, which lets
 * BuildKeyMap fill it in loops. The accessors do not check these numbers, so callers must stay
 * within the ranges.
 */
#include "KeyMapBuilder.h"

#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

// key_map stores its arrays in the order control ... normal; this table
// lists them by table number.
int32 (key_map::*const kTableMembers[kKeymapTableCount])[kKeymapKeyCount] = {
	&key_map::normal_map, &key_map::shift_map, &key_map::caps_map,
	&key_map::caps_shift_map, &key_map::option_map, &key_map::option_shift_map,
	&key_map::option_caps_map, &key_map::option_caps_shift_map,
	&key_map::control_map};

// The order must match that of data.modifierKeys; swapping two rows would still compile but
// exchange the two keys in the record.
uint32 key_map::*const kModifierMembers[kKeymapModifierCount] = {
	&key_map::caps_key, &key_map::scroll_key, &key_map::num_key,
	&key_map::left_shift_key, &key_map::right_shift_key,
	&key_map::left_command_key, &key_map::right_command_key,
	&key_map::left_control_key, &key_map::right_control_key,
	&key_map::left_option_key, &key_map::right_option_key, &key_map::menu_key};

} // namespace

int32*
KeyMapTable(key_map* map, int32 table)
{
	return map->*kTableMembers[table - 1];
}

const int32*
KeyMapTable(const key_map* map, int32 table)
{
	return map->*kTableMembers[table - 1];
}

uint32&
KeyMapModifierKey(key_map* map, int32 role)
{
	return map->*kModifierMembers[role - 1];
}

uint32
KeyMapModifierKey(const key_map* map, int32 role)
{
	return map->*kModifierMembers[role - 1];
}

status_t
BuildKeyMap(const KeymapData& data, key_map** _map, char** _chars)
{
	// Every entry gets its own count byte and up to three bytes.
	const size_t kMaxChars =
		kKeymapTableCount * kKeymapKeyCount * (1 + kKeymapEntryMaxBytes);
	// The zeroed memory supplies the dead-key arrays and their table words, which nothing below
	// writes.
	key_map* map = (key_map*)calloc(1, sizeof(key_map));
	char* chars = (char*)malloc(kMaxChars);
	if (map == nullptr || chars == nullptr) {
		// Either allocation may have succeeded; free() accepts a null pointer for the other.
		free(map);
		free(chars);
		*_map = nullptr;
		*_chars = nullptr;
		return B_NO_MEMORY;
	}

	map->version = data.version;
	for (int32 role = 1; role <= kKeymapModifierCount; role++)
		KeyMapModifierKey(map, role) = data.modifierKeys[role - 1];
	map->lock_settings = data.lockSettings;
	// One offset runs through all tables. If the first entry is "a", it takes bytes 0 and 1; an
	// empty entry after it takes only its count byte at 2, and the next starts at 3.
	int32 offset = 0;
	for (int32 table = 1; table <= kKeymapTableCount; table++) {
		int32* offsets = KeyMapTable(map, table);
		for (int32 key = 0; key < kKeymapKeyCount; key++) {
			const KeymapEntry& entry = data.tables[table - 1][key];
			offsets[key] = offset;
			chars[offset++] = entry.length;
			// The buffer size holds only while entry.length is at most kKeymapEntryMaxBytes.
			memcpy(chars + offset, entry.bytes, entry.length);
			offset += entry.length;
		}
	}
	*_map = map;
	*_chars = chars;
	return B_OK;
}

} // namespace BPrivate
