/*
 * Builds keymap values from bytes or source text and compares two of them with gtest's EXPECT
 * checks, so one failure does not hide the later ones.
 */
#include "KeymapFixtures.h"

#include <gtest/gtest.h>

#include <cstring>

#include <DefaultKeymap.h>
#include <EvdevKeys.h>
#include <KeymapParser.h>

using namespace BPrivate;

KeymapEntry
Entry(const char* bytes, uint8 length)
{
	// Bytes past `length` stay zero; `length` must fit the entry's array, as memcpy does not check
	// it.
	KeymapEntry entry = {};
	entry.length = length;
	memcpy(entry.bytes, bytes, length);
	return entry;
}

KeymapEntry
Entry(const char* utf8)
{
	return Entry(utf8, strlen(utf8));
}

KeymapData
Parse(const std::string& text)
{
	KeymapData data;
	BString error;
	EXPECT_EQ(ParseKeymapSource(text.data(), text.size(), &data, &error), B_OK)
		<< error.String();
	return data;
}

KeymapData
DefaultKeymap()
{
	return Parse(std::string(kDefaultKeymapSource, kDefaultKeymapSourceSize));
}

void
ExpectSameOnDisplay(const KeymapData& actual, const KeymapData& expected)
{
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		uint8 key = kEvdevKeys[i].key;
		// Tables count from 1 and the array from 0, so table 1 is at index 0; the roles below work
		// the same way.
		for (int32 table = kNormalTable; table <= kOptionCapsShiftTable;
			 table++) {
			EXPECT_EQ(
				actual.tables[table - 1][key], expected.tables[table - 1][key])
				<< "key " << int(key) << " table " << table;
		}
	}
	for (int32 role = kCapsLockRole; role <= kMenuRole; role++) {
		EXPECT_EQ(
			actual.modifierKeys[role - 1], expected.modifierKeys[role - 1])
			<< kKeymapModifierNames[role - 1];
	}
}
