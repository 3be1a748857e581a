// The keymap of fixtures/small.keymap, built by hand as a record.
#ifndef ZORVEL_TESTS_MODEL_SMALL_KEYMAP_H
#define ZORVEL_TESTS_MODEL_SMALL_KEYMAP_H

#include <fstream>
#include <sstream>
#include <string>

#include "KeymapRecord.h"

inline std::string
FixtureText(const char* name)
{
	std::ifstream in(
		std::string(ZORVEL_MODEL_FIXTURES) + "/" + name, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// Key 0x26 holds in each table the digit of that table's number.
inline KeymapRecord
SmallKeymapRecord()
{
	KeymapRecord record;
	key_map& map = record.Map();
	map.version = 3;
	map.caps_key = 0x3B;
	map.scroll_key = 0x0F;
	map.num_key = 0x22;
	map.left_shift_key = 0x4B;
	map.right_shift_key = 0x56;
	map.left_command_key = 0x5D;
	map.right_command_key = 0x5F;
	map.left_control_key = 0x5C;
	map.right_control_key = 0x60;
	map.left_option_key = 0x66;
	map.right_option_key = 0x67;
	map.menu_key = 0;
	// Bit 0x01 is no lock the file can name.
	map.lock_settings = 0x39;

	for (int table : {1, 2, 9})
		record.Set(table, 0x01, "\x1B");
	for (int table = 1; table <= 9; table++)
		record.Set(table, 0x26, std::string(1, static_cast<char>('0' + table)));
	const struct {
		int key;
		const char* normal;
		const char* shift;
	} pairs[] = {
		{0x11, "`", "~"},
		{0x12, "1", "!"},
		{0x14, "3", "#"},
		{0x1D, "=", "+"},
		{0x33, "\\", "|"},
		{0x46, "'", "\""},
		{0x5E, " ", " "},
	};
	for (const auto& pair : pairs) {
		for (int table : {1, 3})
			record.Set(table, pair.key, pair.normal);
		for (int table : {2, 4})
			record.Set(table, pair.key, pair.shift);
	}
	record.Set(5, 0x12, "\xE2\x82\xAC");
	record.Set(9, 0x33, "\x1C");
	// A code-0 entry is written like an empty one.
	record.Set(9, 0x5E, std::string(1, '\0'));
	const char* const key27[] = {
		"w", "W", "W", "w", "\xE2\x82\xAC", "\xC3\xA9", "\x7F", " ", "\x17"};
	for (int table = 1; table <= 9; table++)
		record.Set(table, 0x27, key27[table - 1]);
	record.Set(1, 0x7F, "\xEF\xBF\xBF");
	return record;
}

#endif
