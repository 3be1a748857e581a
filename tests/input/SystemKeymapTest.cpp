// get_key_map and the current system keymap: the store, or the default.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <DefaultKeymap.h>
#include <KeyMapBuilder.h>
#include <KeymapParser.h>
#include <KeymapStore.h>
#include <KeymapWriter.h>
#include <SystemKeymap.h>

using namespace BPrivate;

namespace {

KeymapData DefaultData()
{
	KeymapData data;
	BString error;
	EXPECT_EQ(ParseKeymapSource(kDefaultKeymapSource, kDefaultKeymapSourceSize,
		&data, &error), B_OK) << error.String();
	return data;
}

void WriteStore(const std::string& text)
{
	BString error;
	ASSERT_EQ(KeymapStore().Replace(BString(text.data(), text.size()), &error),
		B_OK) << error.String();
}

// The character of `key` in `table` as get_key_map hands it out.
std::string KeyMapChar(int table, int key)
{
	key_map* map;
	char* chars;
	get_key_map(&map, &chars);
	const char* entry = chars + KeyMapTable(map, table)[key];
	std::string result(entry + 1, entry[0]);
	free(chars);
	free(map);
	return result;
}

}	// namespace

TEST(SystemKeymap, IsTheDefaultWithoutAStore)
{
	SystemKeymap keymap = CurrentSystemKeymap();
	EXPECT_EQ(std::string(keymap.source.String(), keymap.source.Length()),
		std::string(kDefaultKeymapSource, kDefaultKeymapSourceSize));
	EXPECT_EQ(KeyMapChar(kShiftTable, 0x3c), "A");
	EXPECT_EQ(KeyMapChar(kOptionTable, 0x29), "\xc3\xa9");
	EXPECT_EQ(KeyMapChar(kControlTable, 0x3c), "\x01");
}

TEST(SystemKeymap, IsTheStoreWhenItParses)
{
	KeymapData data = DefaultData();
	data.tables[kCapsTable - 1][0x3c] = {2, {'\xc3', '\xa6'}};
	BString text = WriteKeymapSource(data);
	WriteStore(std::string(text.String(), text.Length()));
	EXPECT_TRUE(CurrentSystemKeymap().data == data);
	EXPECT_EQ(KeyMapChar(kCapsTable, 0x3c), "\xc3\xa6");
}

TEST(SystemKeymap, DamagedStoreGivesTheDefaultAndOneWarning)
{
	std::string text(kDefaultKeymapSource, kDefaultKeymapSourceSize);
	WriteStore(text.substr(0, text.find("Key 0x40")));
	testing::internal::CaptureStderr();
	EXPECT_EQ(KeyMapChar(kShiftTable, 0x3c), "A");
	std::string warning = testing::internal::GetCapturedStderr();
	EXPECT_EQ(std::count(warning.begin(), warning.end(), '\n'), 1) << warning;
	EXPECT_NE(warning.find(KeymapStore().Path().String()), std::string::npos)
		<< warning;
	EXPECT_NE(warning.find("input ends with no line for key 0x40"), std::string::npos) << warning;
}

TEST(SystemKeymap, StoreFollowsXdgConfigHome)
{
	std::string home = getenv("XDG_CONFIG_HOME");
	EXPECT_EQ(std::string(KeymapStore().Path().String()),
		home + "/zorvel/system.keymap");
	unsetenv("XDG_CONFIG_HOME");
	setenv("HOME", "/nonexistent-home", 1);
	EXPECT_STREQ(KeymapStore().Path().String(),
		"/nonexistent-home/.config/zorvel/system.keymap");
	setenv("XDG_CONFIG_HOME", home.c_str(), 1);
}
