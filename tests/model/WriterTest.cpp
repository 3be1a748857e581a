/*
 * Checks the keymap source text that BKeymap writes. A test fills a KeymapRecord, SourceOf turns
 * it into the whole text, and LinesOf cuts that into lines, which the tests pick by an index from
 * 0. Index 22 holds the version, 23 the first modifier, 35 the lock settings, and 37 to 164 one
 * row for each key code from 0x00 to 0x7F. A row is 11 characters of prefix and nine cells of 21,
 * 200 in all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharBytes.h"
#include "model/keymap.h"
#include "SmallKeymap.h"

namespace {

// Gives the lines without their line feeds, so "a\nb\n" gives two. Text after the last line feed
// is not returned but fails the expectation, as `start` then stops short of the end.
std::vector<std::string>
LinesOf(const std::string& text)
{
	std::vector<std::string> lines;
	size_t start = 0;
	for (size_t end; (end = text.find('\n', start)) != std::string::npos;
		 start = end + 1)
		lines.push_back(text.substr(start, end - start));
	EXPECT_EQ(start, text.size()) << "text after the last line feed";
	return lines;
}

std::string
SourceOf(KeymapRecord& record)
{
	const BKeymap keymap(record.Map(), record.Chars());
	const BString text = keymap.SourceText();
	return std::string(text.String(), text.Length());
}

struct Cell {
	const char* kind;
	BChar c;
	std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Cell's namespace;
// failures then show the kind.
void
PrintTo(const Cell& cell, std::ostream* out)
{
	*out << cell.kind;
}

class WriterCell : public ::testing::TestWithParam<Cell> {};

TEST_P(WriterCell, IsItsTextPaddedToTwentyOne)
{
	const Cell& cell = GetParam();
	// The subtraction is unsigned and would wrap for an expected text over 21 characters; the
	// longest here has 8. For 'a' with its quotes, 18 spaces follow 3 characters.
	const std::string padded =
		cell.text + std::string(21 - cell.text.size(), ' ');
	EXPECT_EQ(BKeymap::BCharToBStringFile(cell.c).String(), padded);
}

// Printable ASCII stands in quotes, other characters as the hex of their UTF-8 bytes: 0xE9 is
// encoded as C3 A9 and gives 0xC3A9. A stray byte keeps its two digits, which a sign-extended char
// would not.
INSTANTIATE_TEST_SUITE_P(Kinds, WriterCell,
	::testing::Values(Cell{"empty", BChar(), "''"},
		Cell{"code 0", CharOf(0), "''"},
		Cell{"apostrophe", CharOf('\''), "'\\''"},
		Cell{"backslash", CharOf('\\'), "'\\\\'"},
		Cell{"space", CharOf(' '), "' '"}, Cell{"letter", CharOf('a'), "'a'"},
		Cell{"hash", CharOf('#'), "'#'"}, Cell{"tilde", CharOf('~'), "'~'"},
		Cell{"escape", CharOf(0x1B), "0x1B"},
		Cell{"control 1", CharOf(0x01), "0x01"},
		Cell{"delete", CharOf(0x7F), "0x7F"},
		Cell{"two bytes", CharOf(0xE9), "0xC3A9"},
		Cell{"three bytes", CharOf(0x20AC), "0xE282AC"},
		Cell{"stray 0x80", CharOfBytes("\x80"), "0x80"},
		Cell{"stray 0xFF", CharOfBytes("\xFF"), "0xFF"}));

TEST(Writer, HandMadeKeymapGivesTheExpectedFile)
{
	KeymapRecord record = SmallKeymapRecord();
	EXPECT_EQ(SourceOf(record), FixtureText("small.keymap"));
}

TEST(Writer, EveryLineHasItsPlace)
{
	KeymapRecord record = SmallKeymapRecord();
	const std::vector<std::string> lines = LinesOf(SourceOf(record));
	// A wrong count must stop the test, since the indexes below reach 164.
	ASSERT_EQ(lines.size(), 165u);
	EXPECT_EQ(lines[0], "#!/bin/keymap -l");
	EXPECT_EQ(lines[22], "Version = 3");
	for (size_t i = 37; i < lines.size(); i++) {
		EXPECT_EQ(lines[i].size(), 200u) << "line " << i + 1;
		EXPECT_EQ(lines[i].find('\r'), std::string::npos) << "line " << i + 1;
	}
	EXPECT_EQ(lines[37].substr(0, 11), "Key 0x00 = ");
	EXPECT_EQ(lines[37 + 0x3C].substr(0, 11), "Key 0x3C = ");
	EXPECT_EQ(lines[164].substr(0, 11), "Key 0x7F = ");
}

struct LockCase {
	uint32 bits;
	std::string line;
};

// With 0x38 all three bits are set and the names do not follow bit value: NumLock (0x20) comes
// before ScrollLock (0x10). 0xFFFFFFC7 sets every bit but these three, so no name may appear.
TEST(Writer, LockSettingsNameOnlyTheirThreeBitsInOrder)
{
	const LockCase cases[] = {
		{0x00, "LockSettings ="},
		{0x08, "LockSettings = CapsLock"},
		{0x10, "LockSettings = ScrollLock"},
		{0x20, "LockSettings = NumLock"},
		{0x38, "LockSettings = CapsLock NumLock ScrollLock"},
		{0xFFFFFFC7, "LockSettings ="},
	};
	for (const LockCase& lock : cases) {
		KeymapRecord record;
		record.Map().lock_settings = lock.bits;
		EXPECT_EQ(LinesOf(SourceOf(record))[35], lock.line) << lock.bits;
	}
}

TEST(Writer, ModifierLinesKeepTheLowEightBits)
{
	KeymapRecord record;
	// The largest uint32 would be written as -1 if it were taken as signed.
	record.Map().version = 4294967295u;
	record.Map().caps_key = 0x1234;
	record.Map().menu_key = 0x68;
	const std::vector<std::string> lines = LinesOf(SourceOf(record));
	EXPECT_EQ(lines[22], "Version = 4294967295");
	EXPECT_EQ(lines[23], "CapsLock = 0x34");
	EXPECT_EQ(lines[24], "ScrollLock = 0x00");
	EXPECT_EQ(lines[34], "Menu = 0x68");
}

TEST(Writer, CellsFollowTheTableOrderOfTheColumns)
{
	KeymapRecord record = SmallKeymapRecord();
	const std::string line = LinesOf(SourceOf(record))[37 + 0x26];
	const char* const columns[] = {"1", "2", "9", "5", "6", "3", "4", "7", "8"};
	for (int cell = 0; cell < 9; cell++) {
		// Counted from 0, cell n starts at 11 + 21 × n, so cell 2 is read at 53. Each cell holds a
		// different digit, so swapped columns show.
		EXPECT_EQ(line.substr(11 + 21 * cell, 3),
			std::string("'") + columns[cell] + "'")
			<< "cell " << cell + 1;
	}
}

} // namespace
