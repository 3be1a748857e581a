// The raw key numbering against the picture in every keymap source file.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include <KeyCodes.h>
#include <KeymapWriter.h>

using namespace BPrivate;

// Collects the codes drawn in the keymap source header, adds the extra keys the picture lacks, and
// requires the name table to hold exactly that set, with no code or name repeated. Lookups by code
// are then checked on the same keys.
TEST(KeyCodes, NameEveryKeyOfThePictureAndTheExtrasOnce)
{
	std::string picture = kKeymapSourceHeader;
	// The group leaves out the prefix: "0x3c" yields "3c", read in base 16 as 60.
	std::regex code("0x([0-9a-f]{2})");
	std::set<int> pictured;
	for (std::sregex_iterator it(picture.begin(), picture.end(), code), end;
		 it != end; ++it)
		pictured.insert(std::stoi((*it)[1].str(), nullptr, 16));
	ASSERT_EQ(pictured.size(), 103u); // 0x01-0x65, 0x7e, 0x7f

	std::set<int> expected = pictured;
	expected.insert({kKeyLeftOption, kKeyRightOption, kKeyMenu, kKeyIso, kKeyRo,
		kKeyYen, kKeyHenkan, kKeyMuhenkan, kKeyKatakanaHiragana});
	for (int key = kKeyF13; key <= kKeyF24; key++)
		expected.insert(key);
	std::set<int> named;
	std::set<std::string> names;
	for (int32 i = 0; i < kKeyCodeNameCount; i++) {
		// insert reports false in `second` when the value was already there, which exposes a
		// duplicate that comparing the sets would hide.
		EXPECT_TRUE(named.insert(kKeyCodeNames[i].code).second)
			<< "code twice: " << int(kKeyCodeNames[i].code);
		EXPECT_TRUE(names.insert(kKeyCodeNames[i].name).second)
			<< "name twice: " << kKeyCodeNames[i].name;
	}
	EXPECT_EQ(named, expected);
	for (int key : pictured)
		EXPECT_NE(KeyCodeToName(key), nullptr) << key;
	EXPECT_EQ(KeyCodeToName(0x00), nullptr);
	EXPECT_STREQ(KeyCodeToName(0x3c), "A");
	EXPECT_STREQ(KeyCodeToName(0x7f), "Break");
}
