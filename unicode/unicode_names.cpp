/*
 * Answers what a code point is called by searching the generated tables in place. GetName tries
 * the listed names first, joining their words with spaces, then the ranges, where Hangul syllables
 * and ideographs get a computed name and the rest a label; only a value found in neither is a
 * noncharacter or unassigned. HasName follows the same two lookups without building text. The
 * accessors by index expose the raw word numbers, so that a search can match each distinct word
 * once.
 */
#include "unicode/unicode_names.h"

#include "model/hex.h"
#include "unicode/unicode_names_data.h"

#include <algorithm>

using namespace UnicodeNamesData;

namespace {

constexpr int32 kLastCode = 0xFFFF;
constexpr int32 kVowelCount = 21;
constexpr int32 kTrailingCount = 28;

// The index of `value` in the sorted kNamedCodes, or -1.
int32
NamedIndex(int32 value)
{
	const uint16* end = kNamedCodes + kNamedCount;
	const uint16* found = std::lower_bound(kNamedCodes, end, value);
	return found != end && *found == value ? (int32)(found - kNamedCodes) : -1;
}

const CodeRange*
FindRange(const CodeRange* ranges, int32 count, int32 value)
{
	const CodeRange* end = ranges + count;
	// This finds the first range starting after the value, so only the one before it can hold the
	// value. For U+AC01 that is U+AC00 to U+D7A3; U+D7A4 lands on the same range but lies past its
	// last code.
	const CodeRange* found = std::upper_bound(ranges, end, value,
		[](int32 code, const CodeRange& range) { return code < range.first; });
	if (found == ranges || value > found[-1].last)
		return NULL;
	return found - 1;
}

bool
IsNoncharacter(int32 value)
{
	return (value >= 0xFDD0 && value <= 0xFDEF) || (value & 0xFFFE) == 0xFFFE;
}

const char*
RangeLabel(RangeKind kind)
{
	switch (kind) {
		case kControlRange:
			return "<control>";
		case kSurrogateRange:
			return "<surrogate>";
		case kPrivateUseRange:
			return "<private use>";
		default:
			return NULL;
	}
}

} // namespace

BString
UnicodeNames::GetName(int32 value) const
{
	if (value < 0 || value > kLastCode)
		return "<unassigned>";
	const int32 index = NamedIndex(value);
	if (index >= 0) {
		BString name;
		int32 count = 0;
		const uint16* words = GetNameWords(index, &count);
		for (int32 i = 0; i < count; i++) {
			int32 length = 0;
			const char* word = GetWord(words[i], &length);
			if (i > 0)
				name << " ";
			name.Append(word, length);
		}
		return name;
	}
	if (const CodeRange* range = FindRange(kRanges, kRangeCount, value)) {
		if (range->kind == kHangulRange)
			return GetHangulName(value);
		if (range->kind == kIdeographRange) {
			Hex hex;
			hex.Set(static_cast<int>(value));
			return BString("CJK UNIFIED IDEOGRAPH-") << hex.GetString();
		}
		// The kinds named by rule have returned above, so RangeLabel's NULL for them does not
		// reach the BString.
		return RangeLabel(range->kind);
	}
	return IsNoncharacter(value) ? "<noncharacter>" : "<unassigned>";
}

bool
UnicodeNames::HasName(int32 value) const
{
	if (value < 0 || value > kLastCode)
		return false;
	if (NamedIndex(value) >= 0)
		return true;
	const CodeRange* range = FindRange(kRanges, kRangeCount, value);
	return range != NULL
		&& (range->kind == kHangulRange || range->kind == kIdeographRange);
}

bool
UnicodeNames::IsMark(int32 value) const
{
	return FindRange(kMarkRanges, kMarkRangeCount, value) != NULL;
}

int32
UnicodeNames::GetNamedCount() const
{
	return kNamedCount;
}

int32
UnicodeNames::GetNamedValue(int32 index) const
{
	return kNamedCodes[index];
}

// The last index works too, because kNameStarts has one closing entry more than there are names.
const uint16*
UnicodeNames::GetNameWords(int32 index, int32* count) const
{
	*count = (int32)(kNameStarts[index + 1] - kNameStarts[index]);
	return kNameWords + kNameStarts[index];
}

int32
UnicodeNames::GetWordCount() const
{
	return kWordCount;
}

// The next word follows directly in kWords with no terminator between, so callers must go by the
// length.
const char*
UnicodeNames::GetWord(int32 word, int32* length) const
{
	*length = (int32)(kWordStarts[word + 1] - kWordStarts[word]);
	return kWords + kWordStarts[word];
}

// The rule of the Unicode standard (3.12): the syllable's number splits
// into its leading consonant, its vowel and its trailing consonant.
BString
UnicodeNames::GetHangulName(int32 value) const
{
	// U+D55C is number 10588: 10588 / 588 is leading 18 (H), the remainder 4 / 28 is vowel 0 (A),
	// and 10588 % 28 is trailing 4 (N), which gives HAN. Values outside the syllable block would
	// index past the jamo tables.
	const int32 number = value - kFirstHangul;
	const int32 perLeading = kVowelCount * kTrailingCount;
	BString name("HANGUL SYLLABLE ");
	name << kJamoLeading[number / perLeading]
		 << kJamoVowel[number % perLeading / kTrailingCount]
		 << kJamoTrailing[number % kTrailingCount];
	return name;
}
