/*
 * Maps code points from 0 to 0xFFFF to numbered blocks and back, using one sorted list of block
 * names and first code points. The constructor copies that list into the object and adds an end
 * mark; the lookups then only read those arrays. A block has no stored end: it runs up to the code
 * point before the next block's start, so the blocks leave no gaps. Lookup by value is a binary
 * search, and the methods that take a block number check it before indexing.
 */
#include "unicode/unicode_table.h"

#include <algorithm>

namespace {

// The list must stay in ascending order of first: both the search and the computed block ends
// depend on it.
struct Block {
	const char* name;
	int32 first;
};

// The blocks of the Unicode 4.0 Basic Multilingual Plane, except that High
// Private Use Surrogates lies inside High Surrogates. A code point the
// standard assigns to no block belongs to the block before it.
constexpr Block kBlocks[] = {
	{"Basic Latin", 0x0000},
	{"Latin-1 Supplement", 0x0080},
	{"Latin Extended-A", 0x0100},
	{"Latin Extended-B", 0x0180},
	{"IPA Extensions", 0x0250},
	{"Spacing Modifier Letters", 0x02B0},
	{"Combining Diacritical Marks", 0x0300},
	{"Greek", 0x0370},
	{"Cyrillic", 0x0400},
	{"Cyrillic Supplement", 0x0500},
	{"Armenian", 0x0530},
	{"Hebrew", 0x0590},
	{"Arabic", 0x0600},
	{"Syriac", 0x0700},
	{"Thaana", 0x0780},
	{"Devanagari", 0x0900},
	{"Bengali", 0x0980},
	{"Gurmukhi", 0x0A00},
	{"Gujarati", 0x0A80},
	{"Oriya", 0x0B00},
	{"Tamil", 0x0B80},
	{"Telugu", 0x0C00},
	{"Kannada", 0x0C80},
	{"Malayalam", 0x0D00},
	{"Sinhala", 0x0D80},
	{"Thai", 0x0E00},
	{"Lao", 0x0E80},
	{"Tibetan", 0x0F00},
	{"Myanmar", 0x1000},
	{"Georgian", 0x10A0},
	{"Hangul Jamo", 0x1100},
	{"Ethiopic", 0x1200},
	{"Cherokee", 0x13A0},
	{"Unified Canadian", 0x1400},
	{"Ogham", 0x1680},
	{"Runic", 0x16A0},
	{"Tagalog", 0x1700},
	{"Hanunoo", 0x1720},
	{"Buhid", 0x1740},
	{"Tagbanwa", 0x1760},
	{"Khmer", 0x1780},
	{"Mongolian", 0x1800},
	{"Limbu", 0x1900},
	{"Tai Le", 0x1950},
	{"Khmer Symbols", 0x19E0},
	{"Phonetic Extensions", 0x1D00},
	{"Latin Extended Additional", 0x1E00},
	{"Greek Extended", 0x1F00},
	{"General Punctuation", 0x2000},
	{"Superscripts and Subscripts", 0x2070},
	{"Currency Symbols", 0x20A0},
	{"Combining Marks for Symbols", 0x20D0},
	{"Letterlike Symbols", 0x2100},
	{"Number Forms", 0x2150},
	{"Arrows", 0x2190},
	{"Mathematical Operators", 0x2200},
	{"Miscellaneous Technical", 0x2300},
	{"Control Pictures", 0x2400},
	{"Optical Character Recognition", 0x2440},
	{"Enclosed Alphanumerics", 0x2460},
	{"Box Drawing", 0x2500},
	{"Block Elements", 0x2580},
	{"Geometric Shapes", 0x25A0},
	{"Miscellaneous Symbols", 0x2600},
	{"Dingbats", 0x2700},
	{"Miscellaneous Mathematical Symbols-A", 0x27C0},
	{"Supplemental Arrows-A", 0x27F0},
	{"Braille Patterns", 0x2800},
	{"Supplemental Arrows-B", 0x2900},
	{"Miscellaneous Mathematical Symbols-B", 0x2980},
	{"Supplemental Mathematical Operators", 0x2A00},
	{"Miscellaneous Symbols and Arrows", 0x2B00},
	{"CJK Radicals Supplement", 0x2E80},
	{"Kangxi Radicals", 0x2F00},
	{"Ideographic Description Characters", 0x2FF0},
	{"CJK Symbols and Punctuation", 0x3000},
	{"Hiragana", 0x3040},
	{"Katakana", 0x30A0},
	{"Bopomofo", 0x3100},
	{"Hangul Compatibility Jamo", 0x3130},
	{"Kanbun", 0x3190},
	{"Bopomofo Extended", 0x31A0},
	{"Katakana Phonetic Extensions", 0x31F0},
	{"Enclosed CJK Letters and Months", 0x3200},
	{"CJK Compatibility", 0x3300},
	{"CJK Unified Ideographs Extension A", 0x3400},
	{"Yijing Hexagram Symbols", 0x4DC0},
	{"CJK Unified Ideographs", 0x4E00},
	{"Yi Syllables", 0xA000},
	{"Yi Radicals", 0xA490},
	{"Hangul Syllables", 0xAC00},
	{"High Surrogates", 0xD800},
	{"Low Surrogates", 0xDC00},
	{"Private Use Area", 0xE000},
	{"CJK Compatibility Ideographs", 0xF900},
	{"Alphabetic Presentation Forms", 0xFB00},
	{"Arabic Presentation Forms-A", 0xFB50},
	{"Variation Selectors", 0xFE00},
	{"Combining Half Marks", 0xFE20},
	{"CJK Compatibility Forms", 0xFE30},
	{"Small Form Variants", 0xFE50},
	{"Arabic Presentation Forms-B", 0xFE70},
	{"Halfwidth and Fullwidth Forms", 0xFF00},
	{"Specials", 0xFFF0},
};

constexpr int32 kLastCode = 0xFFFF;

} // namespace

UnicodeTable::UnicodeTable()
{
	// Adding or removing a block without changing kBlockCount stops the build here, so the loop
	// below cannot run past the list or leave entries unset.
	static_assert(std::size(kBlocks) == kBlockCount);
	for (int32 i = 0; i < kBlockCount; i++) {
		fNames[i] = kBlocks[i].name;
		fStarts[i] = kBlocks[i].first;
	}
	// This slot holds an inclusive last code, unlike the starts before it, so LastCodeOf() must
	// not subtract one from it.
	fStarts[kBlockCount] = kLastCode;
}

UnicodeTable::~UnicodeTable()
{
}

int32
UnicodeTable::GetNum() const
{
	return kBlockCount;
}

int32
UnicodeTable::GetFirst() const
{
	return 0;
}

int32
UnicodeTable::GetLast() const
{
	return kBlockCount - 1;
}

// Finds the first block that starts after the value and steps back one. For 0x00FF that is Latin
// Extended-A at index 2, so the result is 1, Latin-1 Supplement.
int32
UnicodeTable::GetTableNum(int32 value) const
{
	if (value < 0 || value > kLastCode)
		return -1;
	// The end mark is left out of the search: with it, 0xFFFF would give 104 instead of 103, the
	// last block.
	const int32* after =
		std::upper_bound(fStarts, fStarts + kBlockCount, value);
	return static_cast<int32>(after - fStarts) - 1;
}

BString
UnicodeTable::GetTableNameByTableNum(int32 num) const
{
	return IsBlock(num) ? fNames[num] : BString("Out of range");
}

// A value outside the range becomes block number -1, which the name lookup turns into "Out of
// range".
BString
UnicodeTable::GetTableNameByValue(int32 value) const
{
	return GetTableNameByTableNum(GetTableNum(value));
}

bool
UnicodeTable::IsInTable(int32 value, int32 num) const
{
	// IsBlock() has to come first, since it keeps a bad number from indexing fStarts.
	return IsBlock(num) && value >= fStarts[num] && value <= LastCodeOf(num);
}

int32
UnicodeTable::GetFirstValue(int32 num) const
{
	return IsBlock(num) ? fStarts[num] : -1;
}

bool
UnicodeTable::IsBlock(int32 num) const
{
	// As unsigned, a negative number becomes very large (-1 turns into 0xFFFFFFFF), so one
	// comparison rejects both ends.
	return static_cast<uint32>(num) <= static_cast<uint32>(GetLast());
}

// Needs a number that IsBlock() accepts. Block 0 ends at 0x0080 - 1 = 0x007F.
int32
UnicodeTable::LastCodeOf(int32 num) const
{
	// The end mark is itself the last code point of the last block.
	return num == GetLast() ? fStarts[kBlockCount] : fStarts[num + 1] - 1;
}
