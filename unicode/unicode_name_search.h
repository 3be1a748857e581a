// UnicodeNameSearch: finds code points of U+0000-U+FFFF by what a user types
// for them: words of the name in any order, each a whole word or the start
// of one ("e acute", "arrow right", "euro"); a code in a usual form
// ("U+20AC", "20ac", "0x20AC", "8364"); or the character itself.
//
// Best first: a code's reading and the character itself, then names by how
// well their words match (whole words before a part of a hyphenated word,
// both before the start of a word), shorter names first, then code order.
#ifndef ZORVEL_UNICODE_UNICODE_NAME_SEARCH_H
#define ZORVEL_UNICODE_UNICODE_NAME_SEARCH_H

#include <String.h>

#include <vector>

class UnicodeNameSearch {
public:
	// At most `limit` code points, each once; none for an empty query.
	std::vector<int32> Find(const char* query, int32 limit) const;

	// The plain scan that a search cannot beat: every name built as text
	// and searched for the query's first word. How many names hold it.
	int32 ScanNames(const char* query) const;
};

#endif
