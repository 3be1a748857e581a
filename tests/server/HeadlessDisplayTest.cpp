// The headless display: held keys for get_key_info, PNG output.
#include <KeyboardDefs.h>

#include "HeadlessDisplay.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

TEST(HeadlessDisplay, GetKeyInfoReportsTheHeldKeysInBeBitOrder)
{
	BPrivate::HeadlessDisplay& display = BPrivate::HeadlessDisplay::Install();
	display.SetHeldKeys({0x00, 0x07, 0x3c, 0x4b, 0x7f});
	key_info info;
	ASSERT_EQ(get_key_info(&info), B_OK);
	uint8 expected[16] = {};
	expected[0] = 0x81; // keys 0x00 (bit 7) and 0x07 (bit 0)
	expected[0x3c / 8] = 0x08; // 0x3c = 8·7 + 4
	expected[0x4b / 8] = 0x10; // 0x4b = 8·9 + 3
	expected[15] = 0x01; // 0x7f
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(info.key_states[i], expected[i]) << "byte " << i;
	display.SetHeldKeys({});
	ASSERT_EQ(get_key_info(&info), B_OK);
	EXPECT_EQ(info.key_states[0], 0);
}
