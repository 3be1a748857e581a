// The key grid's reading of key_states and its list of held keys, without a
// window.
#include <gtest/gtest.h>

#include "gui/GuiZorvelDrawView.h"

#include <array>
#include <map>
#include <string>

namespace {

struct HeldCase {
	std::map<int, unsigned char> bytes; // key_states index -> byte
	const char* text;
};

class DrawViewKeys : public ::testing::TestWithParam<HeldCase> {};

TEST_P(DrawViewKeys, ListsTheKeysOfTheSetBits)
{
	std::array<unsigned char, 16> states{};
	for (const auto& [index, byte] : GetParam().bytes)
		states[index] = byte;
	DrawView grid(BRect(10, 10, 340, 240), "DrawView");
	grid.IndicizeKeysPressed(states.data());
	EXPECT_STREQ(GetParam().text, grid.HexValueKeysPressed().String());
}

// A key's number is 8 times the byte index plus the bit's distance from the top bit. Byte 2 with
// 0x20 gives 16 + 2 = 18, and byte 9 with 0x10 gives 72 + 3 = 75.
INSTANTIATE_TEST_SUITE_P(BitOrder, DrawViewKeys,
	::testing::Values(HeldCase{{}, ""}, HeldCase{{{0, 0x80}}, "0 - 0x00"},
		HeldCase{{{0, 0x01}}, "7 - 0x07"}, HeldCase{{{1, 0x80}}, "8 - 0x08"},
		HeldCase{{{2, 0x20}, {9, 0x10}}, "18 - 0x12; 75 - 0x4B"},
		HeldCase{{{15, 0x01}}, "127 - 0x7F"},
		HeldCase{{{0, 0xC0}, {15, 0x03}},
			"0 - 0x00; 1 - 0x01; 126 - 0x7E; 127 - 0x7F"}),
	[](const ::testing::TestParamInfo<HeldCase>& caseInfo) {
		// GoogleTest wants unique names of letters, digits and underscores, so the name is built
		// from the bytes: {0, 0x80} becomes Bytes_0is128, and the empty case is plain Bytes.
		std::string name = "Bytes";
		for (const auto& [index, byte] : caseInfo.param.bytes)
			name += "_" + std::to_string(index) + "is" + std::to_string(byte);
		return name;
	});

TEST(DrawView, ReadingKeyStatesForgetsTheKeysHeldBefore)
{
	std::array<unsigned char, 16> states{};
	states[2] = 0x20;
	DrawView grid(BRect(10, 10, 340, 240), "DrawView");
	grid.IndicizeKeysPressed(states.data());
	// Key 18 is let go and key 127 pressed on the same view. If old flags were kept, the list
	// would still begin with "18 - 0x12".
	states[2] = 0;
	states[15] = 0x01;
	grid.IndicizeKeysPressed(states.data());
	EXPECT_STREQ("127 - 0x7F", grid.HexValueKeysPressed().String());
}

} // namespace
