#include "unicode/unicode_name_search.h"
#include "unicode/unicode_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NameCase {
	int32 value;
	const char* name;
};

// A name from each source: the database, the two rules, and every label.
const NameCase kNames[] = {
	{0x0041, "LATIN CAPITAL LETTER A"},
	{0x00E9, "LATIN SMALL LETTER E WITH ACUTE"},
	{0x002D, "HYPHEN-MINUS"},
	{0x20AC, "EURO SIGN"},
	{0xFDFD, "ARABIC LIGATURE BISMILLAH AR-RAHMAN AR-RAHEEM"},
	{0x3400, "CJK UNIFIED IDEOGRAPH-3400"},
	{0x4E00, "CJK UNIFIED IDEOGRAPH-4E00"},
	{0x9FA5, "CJK UNIFIED IDEOGRAPH-9FA5"},
	{0xF900, "CJK COMPATIBILITY IDEOGRAPH-F900"},
	{0xAC00, "HANGUL SYLLABLE GA"},
	{0xAC01, "HANGUL SYLLABLE GAG"},
	{0xD4DB, "HANGUL SYLLABLE PWILH"},
	{0xD7A3, "HANGUL SYLLABLE HIH"},
	{0x0000, "<control>"},
	{0x009F, "<control>"},
	{0xD800, "<surrogate>"},
	{0xDFFF, "<surrogate>"},
	{0xE000, "<private use>"},
	{0xF8FF, "<private use>"},
	{0x0378, "<unassigned>"},
	{0xFDD0, "<noncharacter>"},
	{0xFFFF, "<noncharacter>"},
	{0x10000, "<unassigned>"},
	{-1, "<unassigned>"},
};

TEST(UnicodeNames, EveryKindOfNameAndLabel)
{
	const UnicodeNames names;
	for (const NameCase& c : kNames) {
		EXPECT_STREQ(names.GetName(c.value).String(), c.name)
			<< std::hex << c.value;
		EXPECT_EQ(names.HasName(c.value), c.name[0] != '<')
			<< std::hex << c.value;
	}
}

TEST(UnicodeNames, MarksAreTheNonspacingAndEnclosingOnes)
{
	const UnicodeNames names;
	for (int32 mark : {0x0300, 0x0301, 0x036F, 0x0489, 0x20DD, 0x0E31})
		EXPECT_TRUE(names.IsMark(mark)) << std::hex << mark;
	// A spacing mark, a modifier letter and plain letters are not.
	for (int32 other : {0x0903, 0x02C6, 0x0041, 0x00E9, 0x4E00})
		EXPECT_FALSE(names.IsMark(other)) << std::hex << other;
}

struct SearchCase {
	const char* query;
	std::vector<int32> first;
};

// What a user types, and what must lead the results, in that order.
const SearchCase kSearches[] = {
	{"euro", {0x20AC}},
	{"EURO sign", {0x20AC}},
	{"sign euro", {0x20AC}},
	{"e acute", {0x00C9, 0x00E9}},
	{"latin small e acute", {0x00E9}},
	{"minus sign", {0x2212}},
	{"hyphen minus", {0x002D}},
	{"arrow rightw", {0x2192}},
	{"U+20AC", {0x20AC}},
	{"u+20ac", {0x20AC}},
	{"0x20AC", {0x20AC}},
	{"20ac", {0x20AC}},
	{"8364", {0x20AC, 0x8364}},
	{"\xE2\x82\xAC", {0x20AC}},
	{"  euro  ", {0x20AC}},
	{"hangul syllable gag", {0xAC01}},
	{"cjk ideograph 4e00", {0x4E00}},
};

TEST(UnicodeNameSearch, TheBestMatchComesFirst)
{
	const UnicodeNameSearch search;
	for (const SearchCase& c : kSearches) {
		const std::vector<int32> found = search.Find(c.query, 50);
		ASSERT_GE(found.size(), c.first.size()) << c.query;
		for (size_t i = 0; i < c.first.size(); i++)
			EXPECT_EQ(found[i], c.first[i]) << c.query << " #" << i;
	}
}

TEST(UnicodeNameSearch, WholeWordsRankBeforeTheStartsOfWords)
{
	const UnicodeNameSearch search;
	const std::vector<int32> found = search.Find("arrow right", 500);
	const auto at = [&](int32 value) {
		return std::find(found.begin(), found.end(), value) - found.begin();
	};
	// LEFT RIGHT ARROW holds both words whole; RIGHTWARDS ARROW one start.
	ASSERT_LT(at(0x2192), (long)found.size());
	EXPECT_LT(at(0x2194), at(0x2192));
	// Every result holds every word of the query.
	const UnicodeNames names;
	for (int32 value : found) {
		const std::string name = names.GetName(value).String();
		EXPECT_NE(name.find("ARROW"), std::string::npos) << name;
		EXPECT_NE(name.find("RIGHT"), std::string::npos) << name;
	}
}

TEST(UnicodeNameSearch, EmptyUnknownAndBoundedQueries)
{
	const UnicodeNameSearch search;
	EXPECT_TRUE(search.Find("", 10).empty());
	EXPECT_TRUE(search.Find("   ", 10).empty());
	EXPECT_TRUE(search.Find("zzqqxx", 10).empty());
	EXPECT_TRUE(search.Find("U+110000", 10).empty());
	EXPECT_EQ(search.Find("latin", 25).size(), 25u);
	// Each code point once, though a code's reading and a name both find it.
	const std::vector<int32> found = search.Find("a", 2000);
	EXPECT_EQ(std::count(found.begin(), found.end(), 0x000A), 1);
}

} // namespace
