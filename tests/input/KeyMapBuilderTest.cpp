// The key_map record and character buffer that get_key_map hands out.
#include <gtest/gtest.h>

#include <cstdlib>

#include <KeyMapBuilder.h>

using namespace BPrivate;

namespace {

const int kWordCount = 14;

// A keymap whose every word and every table is told apart: table t gives
// key 0x10 the letter 'A' + t - 1, key 0x11 a three-byte character in table
// 1, key 0x12 nothing anywhere.
KeymapData
Fixture()
{
	KeymapData data = {};
	data.version = 3;
	for (int role = 0; role < kKeymapModifierCount; role++)
		data.modifierKeys[role] = 0x40 + role;
	data.lockSettings = kCapsLockSetting | kNumLockSetting;
	for (int table = 1; table <= kKeymapTableCount; table++)
		data.tables[table - 1][0x10] = {1, {char('A' + table - 1)}};
	data.tables[kNormalTable - 1][0x11] = {3, {'\xe2', '\x82', '\xac'}};
	return data;
}

} // namespace

TEST(KeyMapBuilder, LaysOutWordsOffsetsAndCharacters)
{
	key_map* map;
	char* chars;
	ASSERT_EQ(BuildKeyMap(Fixture(), &map, &chars), B_OK);
	// Read the record as raw words, as a Be program sees the layout.
	const uint32* words = (const uint32*)map;
	const int32* offsets = (const int32*)(words + kWordCount);

	EXPECT_EQ(words[0], 3u);
	for (int role = 0; role < kKeymapModifierCount; role++)
		EXPECT_EQ(words[1 + role], 0x40u + role) << "role " << role + 1;
	EXPECT_EQ(words[13], 0x28u);
	EXPECT_EQ(map->left_shift_key, 0x43u);
	EXPECT_EQ(map->menu_key, 0x4bu);

	// Arrays in the order control, option caps shift, ..., shift, normal.
	for (int array = 0; array < kKeymapTableCount; array++) {
		const char* entry = chars + offsets[array * 128 + 0x10];
		EXPECT_EQ(entry[0], 1) << "array " << array;
		EXPECT_EQ(entry[1], 'I' - array) << "array " << array;
		EXPECT_EQ(chars[offsets[array * 128 + 0x12]], 0) << "array " << array;
	}
	const char* euro = chars + map->normal_map[0x11];
	EXPECT_EQ(std::string(euro, 4), "\x03\xe2\x82\xac");
	EXPECT_EQ(map->control_map[0x10], offsets[0x10]);
	EXPECT_EQ(map->acute_tables, 0u);
	EXPECT_EQ(map->tilde_dead_key[0], 0);
	free(chars);
	free(map);
}
