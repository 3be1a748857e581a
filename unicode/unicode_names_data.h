// The Unicode character names of U+0000-U+FFFF as tables made at build time
// from the Unicode Character Database (make_unicode_names.cpp): constant
// data in the binary, read in place, so the names cost nothing at start.
#ifndef ZORVEL_UNICODE_UNICODE_NAMES_DATA_H
#define ZORVEL_UNICODE_UNICODE_NAMES_DATA_H

#include <SupportDefs.h>

namespace UnicodeNamesData {

enum RangeKind : uint8 {
	kNoRange,
	kControlRange,
	kIdeographRange,
	kHangulRange,
	kSurrogateRange,
	kPrivateUseRange
};

struct CodeRange {
	uint16 first;
	uint16 last;
	RangeKind kind = kNoRange;
};

// Every word of every name, one after another; word n is kWords from
// kWordStarts[n] to kWordStarts[n + 1].
extern const char kWords[];
extern const int32 kWordCount;
extern const uint32 kWordStarts[];

// The code points whose names the database lists, ascending; the name of
// kNamedCodes[i] is the words kNameWords[kNameStarts[i]] up to
// kNameWords[kNameStarts[i + 1]], separated by spaces.
extern const int32 kNamedCount;
extern const uint16 kNamedCodes[];
extern const uint32 kNameStarts[];
extern const uint16 kNameWords[];

// The code points named by rule or labelled instead, ascending.
extern const int32 kRangeCount;
extern const CodeRange kRanges[];

// The nonspacing and enclosing marks, ascending.
extern const int32 kMarkRangeCount;
extern const CodeRange kMarkRanges[];

// The short names of the Hangul syllable names' parts (the trailing part
// starts with the empty name of a syllable that has none).
extern const char* const kJamoLeading[];
extern const char* const kJamoVowel[];
extern const char* const kJamoTrailing[];

} // namespace UnicodeNamesData

#endif
