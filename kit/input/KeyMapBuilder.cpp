#include "KeyMapBuilder.h"

#include <cstdlib>
#include <cstring>

namespace BPrivate {

namespace {

// key_map stores its arrays in the order control ... normal; this table
// lists them by table number.
int32 (key_map::* const kTableMembers[kKeymapTableCount])[kKeymapKeyCount] = {
	&key_map::normal_map,
	&key_map::shift_map,
	&key_map::caps_map,
	&key_map::caps_shift_map,
	&key_map::option_map,
	&key_map::option_shift_map,
	&key_map::option_caps_map,
	&key_map::option_caps_shift_map,
	&key_map::control_map
};

void FillWords(const KeymapData& data, key_map* map)
{
	uint32* const modifierWords[kKeymapModifierCount] = {
		&map->caps_key, &map->scroll_key, &map->num_key, &map->left_shift_key,
		&map->right_shift_key, &map->left_command_key,
		&map->right_command_key, &map->left_control_key,
		&map->right_control_key, &map->left_option_key,
		&map->right_option_key, &map->menu_key
	};
	map->version = data.version;
	for (int32 role = 0; role < kKeymapModifierCount; role++)
		*modifierWords[role] = data.modifierKeys[role];
	map->lock_settings = data.lockSettings;
}

}	// namespace

int32* KeyMapTable(key_map* map, int32 table)
{
	return map->*kTableMembers[table - 1];
}

const int32* KeyMapTable(const key_map* map, int32 table)
{
	return map->*kTableMembers[table - 1];
}

status_t BuildKeyMap(const KeymapData& data, key_map** _map, char** _chars)
{
	// Every entry gets its own count byte and up to three bytes.
	const size_t kMaxChars
		= kKeymapTableCount * kKeymapKeyCount * (1 + kKeymapEntryMaxBytes);
	key_map* map = (key_map*)calloc(1, sizeof(key_map));
	char* chars = (char*)malloc(kMaxChars);
	if (map == nullptr || chars == nullptr) {
		free(map);
		free(chars);
		*_map = nullptr;
		*_chars = nullptr;
		return B_NO_MEMORY;
	}

	FillWords(data, map);
	int32 offset = 0;
	for (int32 table = 1; table <= kKeymapTableCount; table++) {
		int32* offsets = KeyMapTable(map, table);
		for (int32 key = 0; key < kKeymapKeyCount; key++) {
			const KeymapEntry& entry = data.tables[table - 1][key];
			offsets[key] = offset;
			chars[offset++] = entry.length;
			memcpy(chars + offset, entry.bytes, entry.length);
			offset += entry.length;
		}
	}
	*_map = map;
	*_chars = chars;
	return B_OK;
}

}	// namespace BPrivate
