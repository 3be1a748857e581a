#include "unicode/unicode_name_search.h"

#include "unicode/unicode_names.h"

#include <Utf8.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr int32 kLastCode = 0xFFFF;
constexpr int32 kFirstIdeograph = 0x4E00;
constexpr int32 kLastIdeograph = 0x9FFF;
constexpr int32 kFirstIdeographA = 0x3400;
constexpr int32 kLastIdeographA = 0x4DBF;

// How well a word of a name matches a word of the query.
enum WordMatch : uint8 {
	kNoMatch = 0,
	kStartMatch = 1,
	kPartMatch = 2,
	kWholeMatch = 3
};

struct Hit {
	int32 score;
	int32 words;
	int32 value;
};

std::vector<std::string>
QueryWords(const char* query)
{
	std::vector<std::string> words;
	std::string word;
	for (const char* c = query;; c++) {
		if (*c == '\0' || *c == ' ' || *c == '-') {
			if (!word.empty())
				words.push_back(word);
			word.clear();
			if (*c == '\0')
				break;
		} else {
			word += (char)std::toupper((unsigned char)*c);
		}
	}
	return words;
}

// A name's word against a query word; a hyphenated word ("HYPHEN-MINUS")
// matches by its parts too.
WordMatch
MatchWord(std::string_view word, const std::string& query)
{
	if (word == query)
		return kWholeMatch;
	WordMatch best = word.starts_with(query) ? kStartMatch : kNoMatch;
	size_t start = 0;
	while (start < word.size()) {
		size_t end = word.find('-', start);
		if (end == std::string_view::npos)
			end = word.size();
		std::string_view part = word.substr(start, end - start);
		if (part == query && end - start != word.size())
			return kPartMatch;
		if (part.starts_with(query))
			best = std::max(best, kStartMatch);
		start = end + 1;
	}
	return best;
}

// The score of a name given as its words' matches per query word: the sum
// of each query word's best match, 0 when one matches nothing.
template <typename MatchOf>
int32
ScoreName(int32 queryWords, int32 nameWords, MatchOf matchOf)
{
	int32 score = 0;
	for (int32 q = 0; q < queryWords; q++) {
		uint8 best = kNoMatch;
		for (int32 w = 0; w < nameWords; w++)
			best = std::max(best, matchOf(q, w));
		if (best == kNoMatch)
			return 0;
		score += best;
	}
	return score;
}

int32
ScoreText(const std::vector<std::string>& query, const BString& name)
{
	std::vector<std::string_view> words;
	std::string_view text(name.String());
	size_t start = 0;
	while (start < text.size()) {
		size_t end = text.find(' ', start);
		if (end == std::string_view::npos)
			end = text.size();
		words.push_back(text.substr(start, end - start));
		start = end + 1;
	}
	return ScoreName((int32)query.size(), (int32)words.size(),
		[&](int32 q, int32 w) { return (uint8)MatchWord(words[w], query[q]); });
}

bool
ParseNumber(const std::string& text, int base, int32* value)
{
	if (text.empty() || text.size() > 6)
		return false;
	char* end = NULL;
	const long number = std::strtol(text.c_str(), &end, base);
	if (*end != '\0' || number < 0 || number > kLastCode)
		return false;
	*value = (int32)number;
	return true;
}

// The query read as a code: U+XXXX, 0xXXXX, hexadecimal digits, or decimal
// digits (read both ways, the decimal reading first).
std::vector<int32>
CodeReadings(std::string query)
{
	std::vector<int32> values;
	for (char& c : query)
		c = (char)std::toupper((unsigned char)c);
	int32 value = 0;
	if (query.starts_with("U+") || query.starts_with("0X")) {
		if (ParseNumber(query.substr(2), 16, &value))
			values.push_back(value);
		return values;
	}
	if (query.find_first_not_of("0123456789ABCDEF") != std::string::npos)
		return values;
	if (ParseNumber(query, 10, &value))
		values.push_back(value);
	if (ParseNumber(query, 16, &value))
		values.push_back(value);
	return values;
}

// The query as one character that is not a letter or digit of ASCII (which
// more likely start a word).
bool
SingleCharacter(const char* query, int32* value)
{
	uint32 code = 0;
	int32 length = 0;
	const size_t size = std::strlen(query);
	if (!BPrivate::DecodeUtf8(query, size, &code, &length)
		|| (size_t)length != size || code > (uint32)kLastCode)
		return false;
	if (code < 0x80 && std::isalnum((int)code))
		return false;
	*value = (int32)code;
	return true;
}

void
FindNamed(const UnicodeNames& names, const std::vector<std::string>& query,
	std::vector<Hit>& hits)
{
	// Each query word against each word of the list once; the names then
	// only look their words' matches up.
	const int32 wordCount = names.GetWordCount();
	std::vector<uint8> matches(query.size() * wordCount);
	for (size_t q = 0; q < query.size(); q++) {
		for (int32 w = 0; w < wordCount; w++) {
			int32 length = 0;
			const char* word = names.GetWord(w, &length);
			matches[q * wordCount + w] =
				MatchWord(std::string_view(word, length), query[q]);
		}
	}
	for (int32 i = 0; i < names.GetNamedCount(); i++) {
		int32 count = 0;
		const uint16* words = names.GetNameWords(i, &count);
		const int32 score =
			ScoreName((int32)query.size(), count, [&](int32 q, int32 w) {
				return matches[q * wordCount + words[w]];
			});
		if (score > 0)
			hits.push_back({score, count, names.GetNamedValue(i)});
	}
}

// Names made by rule are searched only when a query word matches one of
// their fixed words, so that a short word does not bring thousands.
void
FindByRule(const UnicodeNames& names, const std::vector<std::string>& query,
	int32 first, int32 last, const BString& fixedWords, std::vector<Hit>& hits)
{
	bool fixedMatch = false;
	for (const std::string& word : query)
		fixedMatch = fixedMatch || ScoreText({word}, fixedWords) > 0;
	if (!fixedMatch)
		return;
	for (int32 value = first; value <= last; value++) {
		const BString name = names.GetName(value);
		const int32 score = ScoreText(query, name);
		if (score > 0)
			hits.push_back({score, 3, value});
	}
}

} // namespace

std::vector<int32>
UnicodeNameSearch::Find(const char* query, int32 limit) const
{
	std::string text(query);
	const size_t first = text.find_first_not_of(' ');
	if (first == std::string::npos)
		return {};
	text = text.substr(first, text.find_last_not_of(' ') - first + 1);

	std::vector<int32> found = CodeReadings(text);
	int32 character = 0;
	if (SingleCharacter(text.c_str(), &character))
		found.push_back(character);

	const UnicodeNames names;
	const std::vector<std::string> words = QueryWords(text.c_str());
	std::vector<Hit> hits;
	if (!words.empty()) {
		FindNamed(names, words, hits);
		FindByRule(names, words, kFirstIdeographA, kLastIdeographA,
			"CJK UNIFIED IDEOGRAPH", hits);
		FindByRule(names, words, kFirstIdeograph, kLastIdeograph,
			"CJK UNIFIED IDEOGRAPH", hits);
		FindByRule(names, words, UnicodeNames::kFirstHangul,
			UnicodeNames::kLastHangul, "HANGUL SYLLABLE", hits);
	}
	std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
		if (a.score != b.score)
			return a.score > b.score;
		if (a.words != b.words)
			return a.words < b.words;
		return a.value < b.value;
	});
	// The readings come first; a name's hit of one of them is left out.
	std::vector<int32> result;
	auto add = [&](int32 value) {
		if ((int32)result.size() < limit
			&& std::find(result.begin(), result.end(), value) == result.end())
			result.push_back(value);
	};
	for (int32 value : found)
		add(value);
	const size_t readings = result.size();
	for (size_t i = 0; i < hits.size() && (int32)result.size() < limit; i++) {
		if (std::find(result.begin(), result.begin() + readings, hits[i].value)
			== result.begin() + readings)
			result.push_back(hits[i].value);
	}
	return result;
}

int32
UnicodeNameSearch::ScanNames(const char* query) const
{
	const std::vector<std::string> words = QueryWords(query);
	if (words.empty())
		return 0;
	const UnicodeNames names;
	int32 found = 0;
	for (int32 value = 0; value <= kLastCode; value++) {
		if (names.HasName(value)
			&& std::string_view(names.GetName(value).String()).find(words[0])
				!= std::string_view::npos)
			found++;
	}
	return found;
}
