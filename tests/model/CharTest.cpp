/*
 * Checks BChar, which holds one character as up to three bytes, in both directions: from a code to
 * its bytes and back. A table of codes pins the exact bytes, length and flags at the edges of each
 * encoded length, and single tests cover empty, malformed and refused input. The last test sweeps
 * the codes 0 to 0xFFFF. Lengths start at -1 where they are compared, so a length that is never
 * written fails.
 */
#include <gtest/gtest.h>

#include "CharBytes.h"

namespace {

struct Encoding {
	int code;
	std::vector<int> bytes; // always three: the padding is zero
	int length;
	bool asciiWithGlimphs;
};

void
PrintTo(const Encoding& encoding, std::ostream* out)
{
	*out << "code " << encoding.code;
}

class CharEncoding : public ::testing::TestWithParam<Encoding> {};

// The length follows the whole code, but the bytes keep its low 16 bits: 0x10041 takes three
// bytes, E0 81 81, which decode to 0x41.
TEST_P(CharEncoding, SetUtf8GivesTheBytesAndDecodesBack)
{
	const Encoding& expected = GetParam();
	const BChar c = CharOf(expected.code);
	int length = -1;
	EXPECT_EQ(PascalBytes(c, &length), expected.bytes);
	EXPECT_EQ(length, expected.length);
	EXPECT_EQ(c.GetLenght(), expected.length);
	EXPECT_TRUE(c.IsMapped());
	EXPECT_EQ(c.IsAsciiWithGlimphs(), expected.asciiWithGlimphs);
	EXPECT_EQ(c.GetString().Length(), expected.length);

	std::string bytes;
	for (int i = 0; i < expected.length; i++)
		bytes += static_cast<char>(expected.bytes[i]);
	// The explicit length keeps the NUL byte of code 0 in the comparison; without it the string
	// would end before that byte.
	EXPECT_EQ(std::string(c.GetString().String(), expected.length), bytes);
	// Codes above U+FFFF keep only bits 0-15.
	const int held =
		expected.code > 0xFFFF ? (expected.code & 0xFFFF) : expected.code;
	EXPECT_EQ(CharOfBytes(bytes).GetUtf8(), held);
}

INSTANTIATE_TEST_SUITE_P(Codes, CharEncoding,
	::testing::Values(Encoding{0x00, {0x00, 0, 0}, 1, true},
		Encoding{0x1F, {0x1F, 0, 0}, 1, false},
		Encoding{0x20, {0x20, 0, 0}, 1, true},
		Encoding{0x41, {0x41, 0, 0}, 1, true},
		Encoding{0x7E, {0x7E, 0, 0}, 1, true},
		Encoding{0x7F, {0x7F, 0, 0}, 1, false},
		Encoding{-1, {0xFF, 0, 0}, 1, false},
		Encoding{-128, {0x80, 0, 0}, 1, false},
		Encoding{0x80, {0xC2, 0x80, 0}, 2, false},
		Encoding{0xE9, {0xC3, 0xA9, 0}, 2, false},
		Encoding{0x7FF, {0xDF, 0xBF, 0}, 2, false},
		Encoding{0x800, {0xE0, 0xA0, 0x80}, 3, false},
		Encoding{0x20AC, {0xE2, 0x82, 0xAC}, 3, false},
		Encoding{0xFFFF, {0xEF, 0xBF, 0xBF}, 3, false},
		Encoding{0x1F600, {0xEF, 0x98, 0x80}, 3, false},
		Encoding{0x10041, {0xE0, 0x81, 0x81}, 3, false},
		Encoding{0x10000, {0xE0, 0x80, 0x80}, 3, false}));

TEST(Char, FreshAndClearedAreEmpty)
{
	BChar used = CharOf(0x20AC);
	used.Clear();
	for (const BChar& c : {BChar(), used}) {
		int length = -1;
		EXPECT_EQ(PascalBytes(c, &length), (std::vector<int>{0, 0, 0}));
		EXPECT_EQ(length, 0);
		EXPECT_EQ(c.GetUtf8(), 0);
		EXPECT_FALSE(c.IsMapped());
		EXPECT_TRUE(c.IsAsciiWithGlimphs());
		EXPECT_EQ(c.GetString(), "");
	}
}

// The overlong C1 81 gives (1 << 6) | 1 = 0x41.
TEST(Char, SetPascalDecodesWithoutValidating)
{
	EXPECT_EQ(CharOfBytes("\xE2\x82\xAC").GetUtf8(), 0x20AC);
	EXPECT_EQ(CharOfBytes("\xC3\xA9").GetUtf8(), 0xE9);
	EXPECT_EQ(CharOfBytes("A").GetUtf8(), 0x41);
	// An overlong form decodes by the bit formula.
	EXPECT_EQ(CharOfBytes("\xC1\x81").GetUtf8(), 0x41);
}

// Code 0 alone does not tell an empty character from a set NUL, which is mapped and has length 1.
TEST(Char, SetPascalWithLengthZeroStaysUnmapped)
{
	const char bytes[3] = {'A', 'B', 'C'};
	BChar c;
	c.SetPascal(bytes, 0);
	EXPECT_FALSE(c.IsMapped());
	EXPECT_EQ(c.GetUtf8(), 0);
	int length = -1;
	EXPECT_EQ(PascalBytes(c, &length), (std::vector<int>{0, 0, 0}));
}

TEST(Char, SetPascalWithALengthItCannotHoldStaysEmpty)
{
	const char bytes[3] = {'\xF0', '\x9F', '\x98'};
	for (int length : {4, 255, -1}) {
		BChar c;
		c.SetPascal(bytes, length);
		EXPECT_FALSE(c.IsMapped()) << length;
		EXPECT_EQ(c.GetUtf8(), 0) << length;
	}
}

// A lone byte from 0x80 up decodes to a negative code, 0xFF to -1, which keeps it apart from
// U+00FF, encoded in two bytes.
TEST(Char, StrayByteSurvivesARoundTripThroughItsCode)
{
	for (int byte = 0x80; byte <= 0xFF; byte++) {
		const BChar stray =
			CharOfBytes(std::string(1, static_cast<char>(byte)));
		int length = -1;
		EXPECT_EQ(PascalBytes(CharOf(stray.GetUtf8()), &length),
			(std::vector<int>{byte, 0, 0}));
		EXPECT_EQ(length, 1);
	}
}

// Surrogate codes are in the range too and must survive unchanged.
TEST(Char, EncodingAndDecodingAreInversesOverTheWholePlane)
{
	for (int code = 0; code <= 0xFFFF; code++) {
		char bytes[3];
		int length;
		CharOf(code).GetPascalArray(bytes, &length);
		BChar decoded;
		decoded.SetPascal(bytes, length);
		// An assertion that ends the test at the first mismatch, instead of reporting up to 65536
		// of them.
		ASSERT_EQ(decoded.GetUtf8(), code);
	}
}

} // namespace
