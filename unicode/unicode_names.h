// UnicodeNames: the names of the code points U+0000-U+FFFF as the Unicode
// standard gives them: the database's names, the names made by rule for
// the CJK unified ideographs ("CJK UNIFIED IDEOGRAPH-4E00") and the Hangul
// syllables ("HANGUL SYLLABLE GAG"), and a label where there is no name:
// "<control>", "<private use>", "<surrogate>", "<noncharacter>" and
// "<unassigned>".
#ifndef ZORVEL_UNICODE_UNICODE_NAMES_H
#define ZORVEL_UNICODE_UNICODE_NAMES_H

#include <String.h>

class UnicodeNames {
public:
	// The name or the label; "<unassigned>" outside U+0000-U+FFFF too.
	BString GetName(int32 value) const;
	// A name the database lists or one made by rule (not a label).
	bool HasName(int32 value) const;
	// A nonspacing or enclosing mark, drawn on a base character.
	bool IsMark(int32 value) const;

	// The database's names, by index 0 .. GetNamedCount() - 1 in
	// code-point order: the code point and its words as word numbers.
	int32 GetNamedCount() const;
	int32 GetNamedValue(int32 index) const;
	const uint16* GetNameWords(int32 index, int32* count) const;
	// Word number `word` of the names' word list.
	int32 GetWordCount() const;
	const char* GetWord(int32 word, int32* length) const;

	// "HANGUL SYLLABLE " and the syllable's short name, for U+AC00-U+D7A3.
	BString GetHangulName(int32 value) const;
	static constexpr int32 kFirstHangul = 0xAC00;
	static constexpr int32 kLastHangul = 0xD7A3;
};

#endif
