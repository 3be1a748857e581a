// The scale the user's settings ask for: ZORVEL_SCALE, else GDK_SCALE, else
// Xft.dpi; values out of range are clamped, junk is passed over.
#include "ScaleSetting.h"

#include <gtest/gtest.h>

using BPrivate::ChooseScale;

TEST(ScaleSetting, FirstUsableSettingWins)
{
	const struct Case {
		const char* zorvel;
		const char* gdk;
		const char* dpi;
		int32 scale;
	} cases[] = {
		{nullptr, nullptr, nullptr, 1},
		{"2", "3", "240", 2}, // ZORVEL_SCALE first
		{nullptr, "3", "96", 3}, // then GDK_SCALE
		{nullptr, nullptr, "143.9", 1}, // then Xft.dpi
		{nullptr, nullptr, "144", 2}, {nullptr, nullptr, "192", 2},
		{nullptr, nullptr, "240.0", 3}, {nullptr, nullptr, "480", 3},
		{"0", "3", nullptr, 1}, // out of range: clamped
		{"-2", nullptr, nullptr, 1}, {"7", nullptr, nullptr, 4},
		{nullptr, "12", nullptr, 4},
		{"2x", "3", nullptr, 3}, // junk: passed over
		{"", " ", "192", 2}, {"1.5", nullptr, "junk", 1},
		{"99999999999999999999", "2", nullptr, 2},
		{" 2 ", nullptr, nullptr, 2}, // blanks around a number are fine
	};
	for (const Case& c : cases) {
		EXPECT_EQ(ChooseScale(c.zorvel, c.gdk, c.dpi), c.scale)
			<< (c.zorvel ? c.zorvel : "-") << " " << (c.gdk ? c.gdk : "-")
			<< " " << (c.dpi ? c.dpi : "-");
	}
}
