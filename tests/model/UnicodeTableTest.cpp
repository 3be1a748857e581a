/*
 * Checks the table that sorts 16-bit code points into 104 numbered, named blocks, in both
 * directions: from a block number to its name and first value, and from a value to its number and
 * name. The expected blocks stand in kBlocks, whose rows are in number order and leave no gap from
 * 0x0000 to 0xFFFF, each starting one past the last value of the row before. The tests use those
 * rows for names and edges, then hand-picked values, bad arguments and a sweep over the whole
 * range. Each test makes its own table, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>

#include "unicode/unicode_table.h"

namespace {

// One expected row. Both ends are inclusive, so Basic Latin, 0x0000 to 0x007F, holds 128 values. A
// changed `last` needs the next row's `first` changed with it, or values fall in two blocks or in
// none.
struct Block {
	int32 num;
	const char* name;
	int32 first;
	int32 last;
};

// The catalogue as published, with each block's last code point.
const Block kBlocks[] = {
	{0, "Basic Latin", 0x0000, 0x007F},
	{1, "Latin-1 Supplement", 0x0080, 0x00FF},
	{2, "Latin Extended-A", 0x0100, 0x017F},
	{3, "Latin Extended-B", 0x0180, 0x024F},
	{4, "IPA Extensions", 0x0250, 0x02AF},
	{5, "Spacing Modifier Letters", 0x02B0, 0x02FF},
	{6, "Combining Diacritical Marks", 0x0300, 0x036F},
	{7, "Greek", 0x0370, 0x03FF},
	{8, "Cyrillic", 0x0400, 0x04FF},
	{9, "Cyrillic Supplement", 0x0500, 0x052F},
	{10, "Armenian", 0x0530, 0x058F},
	{11, "Hebrew", 0x0590, 0x05FF},
	{12, "Arabic", 0x0600, 0x06FF},
	{13, "Syriac", 0x0700, 0x077F},
	{14, "Thaana", 0x0780, 0x08FF},
	{15, "Devanagari", 0x0900, 0x097F},
	{16, "Bengali", 0x0980, 0x09FF},
	{17, "Gurmukhi", 0x0A00, 0x0A7F},
	{18, "Gujarati", 0x0A80, 0x0AFF},
	{19, "Oriya", 0x0B00, 0x0B7F},
	{20, "Tamil", 0x0B80, 0x0BFF},
	{21, "Telugu", 0x0C00, 0x0C7F},
	{22, "Kannada", 0x0C80, 0x0CFF},
	{23, "Malayalam", 0x0D00, 0x0D7F},
	{24, "Sinhala", 0x0D80, 0x0DFF},
	{25, "Thai", 0x0E00, 0x0E7F},
	{26, "Lao", 0x0E80, 0x0EFF},
	{27, "Tibetan", 0x0F00, 0x0FFF},
	{28, "Myanmar", 0x1000, 0x109F},
	{29, "Georgian", 0x10A0, 0x10FF},
	{30, "Hangul Jamo", 0x1100, 0x11FF},
	{31, "Ethiopic", 0x1200, 0x139F},
	{32, "Cherokee", 0x13A0, 0x13FF},
	{33, "Unified Canadian", 0x1400, 0x167F},
	{34, "Ogham", 0x1680, 0x169F},
	{35, "Runic", 0x16A0, 0x16FF},
	{36, "Tagalog", 0x1700, 0x171F},
	{37, "Hanunoo", 0x1720, 0x173F},
	{38, "Buhid", 0x1740, 0x175F},
	{39, "Tagbanwa", 0x1760, 0x177F},
	{40, "Khmer", 0x1780, 0x17FF},
	{41, "Mongolian", 0x1800, 0x18FF},
	{42, "Limbu", 0x1900, 0x194F},
	{43, "Tai Le", 0x1950, 0x19DF},
	{44, "Khmer Symbols", 0x19E0, 0x1CFF},
	{45, "Phonetic Extensions", 0x1D00, 0x1DFF},
	{46, "Latin Extended Additional", 0x1E00, 0x1EFF},
	{47, "Greek Extended", 0x1F00, 0x1FFF},
	{48, "General Punctuation", 0x2000, 0x206F},
	{49, "Superscripts and Subscripts", 0x2070, 0x209F},
	{50, "Currency Symbols", 0x20A0, 0x20CF},
	{51, "Combining Marks for Symbols", 0x20D0, 0x20FF},
	{52, "Letterlike Symbols", 0x2100, 0x214F},
	{53, "Number Forms", 0x2150, 0x218F},
	{54, "Arrows", 0x2190, 0x21FF},
	{55, "Mathematical Operators", 0x2200, 0x22FF},
	{56, "Miscellaneous Technical", 0x2300, 0x23FF},
	{57, "Control Pictures", 0x2400, 0x243F},
	{58, "Optical Character Recognition", 0x2440, 0x245F},
	{59, "Enclosed Alphanumerics", 0x2460, 0x24FF},
	{60, "Box Drawing", 0x2500, 0x257F},
	{61, "Block Elements", 0x2580, 0x259F},
	{62, "Geometric Shapes", 0x25A0, 0x25FF},
	{63, "Miscellaneous Symbols", 0x2600, 0x26FF},
	{64, "Dingbats", 0x2700, 0x27BF},
	{65, "Miscellaneous Mathematical Symbols-A", 0x27C0, 0x27EF},
	{66, "Supplemental Arrows-A", 0x27F0, 0x27FF},
	{67, "Braille Patterns", 0x2800, 0x28FF},
	{68, "Supplemental Arrows-B", 0x2900, 0x297F},
	{69, "Miscellaneous Mathematical Symbols-B", 0x2980, 0x29FF},
	{70, "Supplemental Mathematical Operators", 0x2A00, 0x2AFF},
	{71, "Miscellaneous Symbols and Arrows", 0x2B00, 0x2E7F},
	{72, "CJK Radicals Supplement", 0x2E80, 0x2EFF},
	{73, "Kangxi Radicals", 0x2F00, 0x2FEF},
	{74, "Ideographic Description Characters", 0x2FF0, 0x2FFF},
	{75, "CJK Symbols and Punctuation", 0x3000, 0x303F},
	{76, "Hiragana", 0x3040, 0x309F},
	{77, "Katakana", 0x30A0, 0x30FF},
	{78, "Bopomofo", 0x3100, 0x312F},
	{79, "Hangul Compatibility Jamo", 0x3130, 0x318F},
	{80, "Kanbun", 0x3190, 0x319F},
	{81, "Bopomofo Extended", 0x31A0, 0x31EF},
	{82, "Katakana Phonetic Extensions", 0x31F0, 0x31FF},
	{83, "Enclosed CJK Letters and Months", 0x3200, 0x32FF},
	{84, "CJK Compatibility", 0x3300, 0x33FF},
	{85, "CJK Unified Ideographs Extension A", 0x3400, 0x4DBF},
	{86, "Yijing Hexagram Symbols", 0x4DC0, 0x4DFF},
	{87, "CJK Unified Ideographs", 0x4E00, 0x9FFF},
	{88, "Yi Syllables", 0xA000, 0xA48F},
	{89, "Yi Radicals", 0xA490, 0xABFF},
	{90, "Hangul Syllables", 0xAC00, 0xD7FF},
	{91, "High Surrogates", 0xD800, 0xDBFF},
	{92, "Low Surrogates", 0xDC00, 0xDFFF},
	{93, "Private Use Area", 0xE000, 0xF8FF},
	{94, "CJK Compatibility Ideographs", 0xF900, 0xFAFF},
	{95, "Alphabetic Presentation Forms", 0xFB00, 0xFB4F},
	{96, "Arabic Presentation Forms-A", 0xFB50, 0xFDFF},
	{97, "Variation Selectors", 0xFE00, 0xFE1F},
	{98, "Combining Half Marks", 0xFE20, 0xFE2F},
	{99, "CJK Compatibility Forms", 0xFE30, 0xFE4F},
	{100, "Small Form Variants", 0xFE50, 0xFE6F},
	{101, "Arabic Presentation Forms-B", 0xFE70, 0xFEFF},
	{102, "Halfwidth and Fullwidth Forms", 0xFF00, 0xFFEF},
	{103, "Specials", 0xFFF0, 0xFFFF},
};

TEST(UnicodeTable, Bounds)
{
	const UnicodeTable table;
	EXPECT_EQ(table.GetNum(), 104);
	EXPECT_EQ(table.GetFirst(), 0);
	EXPECT_EQ(table.GetLast(), 103);
	// The next test loops over the rows, so a row left out would pass there unnoticed; the count
	// catches it.
	ASSERT_EQ(std::size(kBlocks), 104u);
}

TEST(UnicodeTable, EveryBlockHasItsNameAndRange)
{
	const UnicodeTable table;
	for (const Block& block : kBlocks) {
		SCOPED_TRACE(block.name);
		EXPECT_EQ(table.GetTableNameByTableNum(block.num), block.name);
		EXPECT_EQ(table.GetFirstValue(block.num), block.first);
		// Both ends are looked up, since a boundary that is off by one gives a neighbour's number
		// at one of them: 0x007F must give 0 and 0x0080 must give 1.
		EXPECT_EQ(table.GetTableNum(block.first), block.num);
		EXPECT_EQ(table.GetTableNum(block.last), block.num);
		EXPECT_EQ(table.GetTableNameByValue(block.last), block.name);
		EXPECT_TRUE(table.IsInTable(block.first, block.num));
		EXPECT_TRUE(table.IsInTable(block.last, block.num));
		// One step outside each end must fall out of the block. For block 0 the lower step is -1
		// and for block 103 the upper is 0x10000, so the outer limits are tried here too.
		EXPECT_FALSE(table.IsInTable(block.first - 1, block.num));
		EXPECT_FALSE(table.IsInTable(block.last + 1, block.num));
	}
}

TEST(UnicodeTable, CodePointsBetweenStandardBlocksBelongToTheBlockBefore)
{
	const UnicodeTable table;
	// Thaana proper ends at 0x07BF, but block 14 runs on to 0x08FF, the value before Devanagari,
	// so 0x07C0 gives 14 and not -1.
	EXPECT_EQ(table.GetTableNum(0x07C0), 14);
	EXPECT_EQ(table.GetTableNum(0x08FF), 14);
	EXPECT_EQ(table.GetTableNum(0x1A00), 44);
	EXPECT_EQ(table.GetTableNum(0x2E00), 71);
	// The standard starts a separate block at 0xDB80; here 0xD800 to 0xDBFF is one block, so the
	// value still gives 91.
	EXPECT_EQ(table.GetTableNum(0xDB80), 91);
	EXPECT_EQ(table.GetTableNum(0xFFF1), 103);
}

TEST(UnicodeTable, ValuesOutsideThePlaneAreInNoBlock)
{
	const UnicodeTable table;
	// -1 and 0x10000 lie just past the ends; the two extremes would expose arithmetic that
	// overflows or drops high bits.
	for (int32 value : {-1, 0x10000, INT_MIN, INT_MAX}) {
		EXPECT_EQ(table.GetTableNum(value), -1) << value;
		EXPECT_EQ(table.GetTableNameByValue(value), "Out of range") << value;
	}
	// No block follows 103 and none precedes 0, so these two outer limits cannot come from a
	// neighbour's range.
	EXPECT_FALSE(table.IsInTable(0x10000, 103));
	EXPECT_FALSE(table.IsInTable(-1, 0));
}

TEST(UnicodeTable, BlockNumbersOutsideTheCatalogue)
{
	const UnicodeTable table;
	for (int32 num : {104, -1, INT_MIN, INT_MAX}) {
		EXPECT_EQ(table.GetTableNameByTableNum(num), "Out of range") << num;
		// 0 could not mark a bad number, as it is the first value of block 0; -1 is no code point.
		EXPECT_EQ(table.GetFirstValue(num), -1) << num;
		// 0x0041 lies in block 0, so a bad number clamped to 0 would give true here.
		EXPECT_FALSE(table.IsInTable(0x0041, num)) << num;
	}
}

TEST(UnicodeTable, IsInTableAgreesWithGetTableNumEverywhere)
{
	const UnicodeTable table;
	// The counter is wider than 16 bits so that it can pass 0xFFFF and end the loop.
	for (int32 value = 0; value <= 0xFFFF; value++) {
		const int32 num = table.GetTableNum(value);
		// ASSERT ends the test at the first bad value, where EXPECT could report thousands of
		// them.
		ASSERT_TRUE(table.IsInTable(value, num)) << value;
		// The guards skip the neighbour that blocks 0 and 103 lack. For 0x0080 the number is 1,
		// and blocks 0 and 2 must both refuse it.
		ASSERT_FALSE(num > 0 && table.IsInTable(value, num - 1)) << value;
		ASSERT_FALSE(num < 103 && table.IsInTable(value, num + 1)) << value;
	}
}

} // namespace
