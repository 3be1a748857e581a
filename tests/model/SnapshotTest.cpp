/*
 * Checks what a BKeymap snapshot reads from the store and what its setters change. Each fixture's
 * SetUp loads small.keymap, or a variant of it, into the store, and each case then takes its own
 * snapshots. Edits stay in the snapshot and are judged by its entries or by its source text, which
 * must equal the fixture text with only the named lines replaced. Numbers just outside tables 1 to
 * 9 and roles 1 to 12 are tried too.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "CharBytes.h"
#include "StoreFixture.h"

namespace {

// Gives (key, table) pairs ordered by key, then table, so expected lists must use that order.
// Bytes and lengths are compared as well as code points, since different bytes can decode to the
// same code.
std::vector<std::pair<int, int>>
EntriesThatDiffer(const BKeymap& a, const BKeymap& b)
{
	std::vector<std::pair<int, int>> differ;
	for (int key = 0; key < 128; key++) {
		for (int table = 1; table <= 9; table++) {
			int lengthA, lengthB;
			const BChar ca = a.GetKey(key, table), cb = b.GetKey(key, table);
			// The PascalBytes calls fill both lengths, so the lengths may be compared only after
			// the first ||.
			if (PascalBytes(ca, &lengthA) != PascalBytes(cb, &lengthB)
				|| lengthA != lengthB || ca.GetUtf8() != cb.GetUtf8())
				differ.emplace_back(key, table);
		}
	}
	return differ;
}

class Snapshot : public ::testing::Test {
protected:
	void SetUp() override { LoadIntoStore(FixtureText("small.keymap")); }
};

TEST_F(Snapshot, ReadsEveryTableOfAKey)
{
	const BKeymap keymap;
	// Indexed by table - 1: table 5 gives 0x20AC and table 9, the control table, 0x17.
	const int key27[] = {'w', 'W', 'W', 'w', 0x20AC, 0xE9, 0x7F, ' ', 0x17};
	for (int table = 1; table <= 9; table++) {
		EXPECT_EQ(keymap.GetKey(0x26, table).GetUtf8(), '0' + table) << table;
		EXPECT_EQ(keymap.GetKey(0x27, table).GetUtf8(), key27[table - 1])
			<< table;
	}
	int length = -1;
	EXPECT_EQ(PascalBytes(keymap.GetKey(0x12, 5), &length),
		(std::vector<int>{0xE2, 0x82, 0xAC}));
	EXPECT_EQ(length, 3);
}

TEST_F(Snapshot, UnmappedAndNonTablesReadAsEmpty)
{
	const BKeymap keymap;
	for (const BChar& c : {keymap.GetKey(0x00, 1), keymap.GetKey(0x26, 0),
			 keymap.GetKey(0x26, 10), keymap.GetKey(0x26, -1)}) {
		EXPECT_FALSE(c.IsMapped());
		EXPECT_EQ(c.GetUtf8(), 0);
	}
}

TEST_F(Snapshot, WritesBackTheTextItWasLoadedFrom)
{
	// Other cases rely on this exact round trip when they compare against edited fixture text.
	EXPECT_EQ(SourceOf(BKeymap()), FixtureText("small.keymap"));
}

TEST_F(Snapshot, SetKeyChangesOneEntryFromTheCodePoint)
{
	const BKeymap before;
	BKeymap after = before;
	// An overlong A: the entry is rebuilt from the code, not the bytes.
	after.SetKey(0x00, 5, CharOfBytes("\xC1\x81"));
	// This entry already holds the euro sign, so setting it again must not show up as a
	// difference.
	after.SetKey(0x27, 5, CharOf(0x20AC));
	EXPECT_EQ(EntriesThatDiffer(before, after),
		(std::vector<std::pair<int, int>>{{0x00, 5}}));
	// C1 81 decodes to (1 << 6) | 1 = 0x41, which needs one byte; the places after it read as 0.
	int length = -1;
	EXPECT_EQ(PascalBytes(after.GetKey(0x00, 5), &length),
		(std::vector<int>{0x41, 0, 0}));
	EXPECT_EQ(length, 1);

	after.SetKey(0x01, 5, CharOf(0x20AC));
	EXPECT_EQ(PascalBytes(after.GetKey(0x01, 5), &length),
		(std::vector<int>{0xE2, 0x82, 0xAC}));
	EXPECT_EQ(after.GetKey(0x01, 5).GetUtf8(), 0x20AC);
}

TEST_F(Snapshot, SetKeyOutsideTheTablesChangesNothing)
{
	BKeymap keymap;
	for (int table : {0, 10, -1})
		keymap.SetKey(0x26, table, CharOf('x'));
	EXPECT_EQ(SourceOf(keymap), FixtureText("small.keymap"));
}

TEST_F(Snapshot, EmptyCharacterIsStoredAsCodeZeroAndWrittenAsEmpty)
{
	BKeymap keymap;
	// Both ways of emptying an entry leave one byte of code 0. It therefore counts as mapped,
	// unlike a key that never had an entry, though both read as code 0.
	keymap.SetKey(0x26, 1, BChar());
	keymap.ClearKey(0x26, 2);
	for (int table : {1, 2}) {
		const BChar c = keymap.GetKey(0x26, table);
		int length = -1;
		EXPECT_EQ(PascalBytes(c, &length), (std::vector<int>{0, 0, 0}));
		EXPECT_EQ(length, 1);
		EXPECT_TRUE(c.IsMapped());
		EXPECT_EQ(c.GetUtf8(), 0);
	}
	// '' is one character shorter than '1', so one more space keeps the next column in place.
	const std::string expected = WithLine(FixtureText("small.keymap"),
		"Key 0x26 = '1'                  '2'                  ",
		"Key 0x26 = ''                   ''                   ");
	EXPECT_EQ(SourceOf(keymap), expected);
}

class SharedRoles : public ::testing::Test {
protected:
	// Key 0x4B holds both shift roles; no key holds the menu role.
	void SetUp() override
	{
		LoadIntoStore(WithLine(
			FixtureText("small.keymap"), "RShift = 0x56", "RShift = 0x4B"));
	}
};

TEST_F(SharedRoles, TheHighestRoleNamesTheKey)
{
	const BKeymap keymap;
	EXPECT_EQ(keymap.ModifierNum(0x4B), 5);
	EXPECT_EQ(keymap.ModifierName(0x4B), "Right Shift");
	EXPECT_EQ(keymap.ModifierNum(0x56), 0);
	EXPECT_EQ(keymap.ModifierName(0x56), "Not a modifier");
	EXPECT_FALSE(keymap.IsModifier(0x56));
	EXPECT_EQ(keymap.ModifierNum(0x3B), 1);
	EXPECT_TRUE(keymap.IsModifier(0x3B));
}

TEST_F(SharedRoles, KeyCodeZeroMatchesEveryUnheldRole)
{
	const BKeymap keymap;
	// Menu is the one role the fixture leaves at 0x00, so key code 0 matches role 12.
	EXPECT_EQ(keymap.ModifierNum(0), 12);
	EXPECT_EQ(keymap.ModifierName(0), "Menu");
	EXPECT_TRUE(keymap.IsModifier(0));
}

TEST_F(SharedRoles, ClearModifierFreesEveryRoleOfTheKey)
{
	BKeymap keymap;
	keymap.ClearModifier(0x4B);
	EXPECT_FALSE(keymap.IsModifier(0x4B));
	// The store had RShift at 0x4B, not 0x56, but both end at 0x00, so the plain fixture text
	// serves as the base.
	std::string expected =
		WithLine(FixtureText("small.keymap"), "LShift = 0x4B", "LShift = 0x00");
	EXPECT_EQ(
		SourceOf(keymap), WithLine(expected, "RShift = 0x56", "RShift = 0x00"));
}

// One SetModifier call and the lines it must change; an empty list means the text stays as it was.
struct RoleChange {
	int role;
	int key;
	std::vector<std::pair<std::string, std::string>>
		lines; // fixture line, new line
};

TEST_F(Snapshot, SetModifierMovesTheKeyAndOnlyIt)
{
	// In order: a role the key already holds, a role taken from another key, an unheld role, then
	// three numbers that are no role and only free the key. In the second row 0x56 gives up
	// RShift, and 0x4B is left with no role.
	const RoleChange changes[] = {
		{4, 0x4B, {}},
		{4, 0x56,
			{{"LShift = 0x4B", "LShift = 0x56"},
				{"RShift = 0x56", "RShift = 0x00"}}},
		{12, 0x68, {{"Menu = 0x00", "Menu = 0x68"}}},
		{0, 0x3B, {{"CapsLock = 0x3B", "CapsLock = 0x00"}}},
		{13, 0x3B, {{"CapsLock = 0x3B", "CapsLock = 0x00"}}},
		{-1, 0x3B, {{"CapsLock = 0x3B", "CapsLock = 0x00"}}},
	};
	for (const RoleChange& change : changes) {
		// A new snapshot for each row keeps one row's change out of the next.
		BKeymap keymap;
		keymap.SetModifier(change.role, change.key);
		std::string expected = FixtureText("small.keymap");
		for (const auto& [line, replacement] : change.lines)
			expected = WithLine(expected, line, replacement);
		EXPECT_EQ(SourceOf(keymap), expected) << "role " << change.role;
		const bool gotRole = change.role >= 1 && change.role <= 12;
		EXPECT_EQ(keymap.ModifierNum(change.key), gotRole ? change.role : 0);
	}
}

} // namespace
