// The snapshot of a display's keyboard that the display suites compare
// against: it sees what setxkbmap changes there, and only that.
#include <gtest/gtest.h>

#include "DisplaySnapshot.h"
#include "common/XvfbServer.h"

namespace {

// X keycodes (evdev + 8).
const unsigned kXKeyQ = 24, kXKeyA = 38, kXCapsLock = 66, kXPad7 = 79;

class DisplaySnapshotTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fServer.Name().empty()) << "cannot start Xvfb";
	}

	XvfbServer fServer;
};

} // namespace

// Each modifier of a combination reaches the keysyms: the level-three shift
// is found on the German layout's AltGr, Num Lock turns keypad 7 into a digit.
TEST_F(DisplaySnapshotTest, AnUnchangedDisplayHasNoDifferences)
{
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "de", "-option"}), 0);
	DisplaySnapshot first(fServer.Name());
	DisplaySnapshot second(fServer.Name());
	ASSERT_TRUE(first.IsValid());
	ASSERT_TRUE(second.IsValid());
	EXPECT_EQ(Lines(second.DifferencesFrom(first)), "");

	using Syms = std::vector<xkb_keysym_t>;
	EXPECT_EQ(first.GroupCount(), 1u);
	EXPECT_EQ(first.Syms(kXKeyA, 0, 0), Syms{XKB_KEY_a});
	EXPECT_EQ(first.Syms(kXKeyA, 0, DisplaySnapshot::kShift), Syms{XKB_KEY_A});
	EXPECT_EQ(first.Syms(kXKeyA, 0, DisplaySnapshot::kLock), Syms{XKB_KEY_A});
	EXPECT_EQ(
		first.Syms(kXKeyQ, 0, DisplaySnapshot::kLevelThree), Syms{XKB_KEY_at});
	EXPECT_EQ(first.Syms(kXPad7, 0, 0), Syms{XKB_KEY_KP_Home});
	EXPECT_EQ(
		first.Syms(kXPad7, 0, DisplaySnapshot::kNumLock), Syms{XKB_KEY_KP_7});
	EXPECT_EQ(first.Syms(kXKeyA, 1, 0), Syms{});
	EXPECT_FALSE(DisplaySnapshot(":999999").IsValid());
}

// A second layout is a second group; the first one stays as it was.
TEST_F(DisplaySnapshotTest, AnAddedLayoutIsASecondGroup)
{
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "us", "-option"}), 0);
	DisplaySnapshot before(fServer.Name());
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "us,ru"}), 0);
	DisplaySnapshot after(fServer.Name());
	ASSERT_TRUE(before.IsValid() && after.IsValid());
	EXPECT_EQ(before.GroupCount(), 1u);
	EXPECT_EQ(after.GroupCount(), 2u);
	EXPECT_EQ(after.Syms(kXKeyA, 1, DisplaySnapshot::kShift),
		std::vector<xkb_keysym_t>{XKB_KEY_Cyrillic_EF});

	std::vector<Difference> differences = after.DifferencesFrom(before);
	ASSERT_FALSE(differences.empty());
	EXPECT_EQ(differences.front().keycode, 0u);
	EXPECT_EQ(differences.front().text, "groups: 1 -> 2");
	bool sawA = false;
	for (const Difference& difference : differences) {
		if (difference.keycode == 0)
			continue;
		EXPECT_EQ(difference.group, 1u) << difference.text;
		EXPECT_FALSE(difference.modifierMap) << difference.text;
		if (difference.keycode == kXKeyA && difference.combination == 0) {
			sawA = true;
			EXPECT_EQ(difference.text,
				"keycode 38 group 2 none: a (level 1) -> Cyrillic_ef (level "
				"1)");
		}
	}
	EXPECT_TRUE(sawA) << Lines(differences);
}

// ctrl:nocaps makes Caps Lock a Control key, in its keysyms and in the
// modifier map, and changes no other key.
TEST_F(DisplaySnapshotTest, NoCapsMovesCapsLockFromLockToControl)
{
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "us", "-option"}), 0);
	DisplaySnapshot before(fServer.Name());
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-option", "ctrl:nocaps"}), 0);
	DisplaySnapshot after(fServer.Name());
	ASSERT_TRUE(before.IsValid() && after.IsValid());
	EXPECT_EQ(after.Syms(kXCapsLock, 0, DisplaySnapshot::kShift),
		std::vector<xkb_keysym_t>{XKB_KEY_Control_L});

	std::vector<Difference> differences = after.DifferencesFrom(before);
	std::vector<std::string> modifierMap;
	for (const Difference& difference : differences) {
		EXPECT_EQ(difference.keycode, kXCapsLock) << difference.text;
		if (difference.modifierMap)
			modifierMap.push_back(difference.text);
	}
	EXPECT_EQ(modifierMap,
		std::vector<std::string>{"modifier map: keycode 66 Lock -> Control"});
	// And back: the same lines the other way round.
	std::vector<Difference> back = before.DifferencesFrom(after);
	ASSERT_EQ(back.size(), differences.size());
	EXPECT_EQ(back.back().text, "modifier map: keycode 66 Control -> Lock");
}
