/*
 * Checks DecodeUtf8 and EncodeUtf8 first against tables of chosen byte sequences and code points,
 * then against each other over whole ranges. Good, Bad and Cut build the decoding rows, and one
 * parameterised test per direction runs the suites of rows. Outputs are filled with marker values
 * before a call, so a write that should not happen shows up. The two loops at the end rely on both
 * functions agreeing, while the tables pin down the actual bytes.
 */
#include <Utf8.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using BPrivate::DecodeUtf8;
using BPrivate::EncodeUtf8;
using BPrivate::kUtf8AllowSurrogates;

namespace {

// Neither marker can be a real answer: the code point lies far above 0x10ffff and a byte count is
// not negative.
const uint32 kUntouchedCodePoint = 0xdeadbeef;
const int32 kUntouchedCount = -7;

struct DecodeCase {
	std::string bytes;
	size_t length; // how much of bytes the codec may read
	uint32 flags;
	bool decoded;
	uint32 codePoint;
	int32 byteCount;
};

DecodeCase
Good(const std::string& bytes, uint32 codePoint, int32 byteCount,
	uint32 flags = 0)
{
	// size() also counts a zero byte, so the one-byte string for U+0000 has length 1, not 0.
	return DecodeCase{bytes, bytes.size(), flags, true, codePoint, byteCount};
}

DecodeCase
Bad(const std::string& bytes, uint32 flags = 0)
{
	// The markers are the expected answers here, so one pair of comparisons in the test serves
	// accepted and refused rows alike.
	return DecodeCase{bytes, bytes.size(), flags, false, kUntouchedCodePoint,
		kUntouchedCount};
}

// The first `length` bytes only, the rest lies beyond the end of the text.
DecodeCase
Cut(const std::string& bytes, size_t length)
{
	return DecodeCase{
		bytes, length, 0, false, kUntouchedCodePoint, kUntouchedCount};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DecodeCase.
void
PrintTo(const DecodeCase& test, std::ostream* out)
{
	*out << std::hex;
	// Without the cast through uint8 a signed char such as 0xc3 would print as ffffffc3.
	for (size_t i = 0; i < test.bytes.size(); i++)
		*out << (i == 0 ? "" : " ") << int((uint8)test.bytes[i]);
	*out << " (length " << std::dec << test.length << ", flags " << test.flags
		 << ")";
}

class Utf8Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, ReadsOnlyWellFormedCharacters)
{
	const DecodeCase& test = GetParam();
	uint32 codePoint = kUntouchedCodePoint;
	int32 byteCount = kUntouchedCount;
	EXPECT_EQ(DecodeUtf8(test.bytes.data(), test.length, &codePoint, &byteCount,
				  test.flags),
		test.decoded);
	// A refused sequence leaves both answers as they were.
	EXPECT_EQ(codePoint, test.codePoint);
	EXPECT_EQ(byteCount, test.byteCount);
}

// The first and last code point of each length, and the neighbours of the surrogates, 0xd7ff and
// 0xe000. For example e2 82 ac carries the bits 2, 2 and 0x2c, which make 0x2000 + 0x80 + 0x2c =
// 0x20ac.
INSTANTIATE_TEST_SUITE_P(EveryLengthAndItsBounds, Utf8Decode,
	testing::Values(Good(std::string(1, '\0'), 0, 1), Good("A", 0x41, 1),
		Good("\x7f", 0x7f, 1), Good("\xc2\x80", 0x80, 2),
		Good("\xc3\xa9", 0xe9, 2), Good("\xdf\xbf", 0x7ff, 2),
		Good("\xe0\xa0\x80", 0x800, 3), Good("\xe2\x82\xac", 0x20ac, 3),
		Good("\xed\x9f\xbf", 0xd7ff, 3), Good("\xee\x80\x80", 0xe000, 3),
		Good("\xef\xbf\xbf", 0xffff, 3), Good("\xf0\x90\x80\x80", 0x10000, 4),
		Good("\xf0\x9f\x98\x80", 0x1f600, 4),
		Good("\xf4\x8f\xbf\xbf", 0x10ffff, 4),
		// One character is read, whatever follows it.
		Good("\xc3\xa9\xc3\xa9", 0xe9, 2), Good("a\x80", 0x61, 1)));

// Values that fit a shorter form: c1 bf would be 0x7f, e0 9f bf would be 0x7ff and f0 8f bf bf
// would be 0xffff, each the last value of the length below.
INSTANTIATE_TEST_SUITE_P(Overlong, Utf8Decode,
	testing::Values(Bad("\xc0\x80"), Bad("\xc1\xbf"), Bad("\xe0\x80\x80"),
		Bad("\xe0\x9f\xbf"), Bad("\xf0\x80\x80\x80"), Bad("\xf0\x8f\xbf\xbf")));

// ed a0 80 would be 0xd800 and ed bf bf 0xdfff, the ends of the surrogates; f4 90 80 80 would be
// 0x110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(SurrogatesAndBeyondU10FFFF, Utf8Decode,
	testing::Values(Bad("\xed\xa0\x80"), Bad("\xed\xb0\x80"),
		Bad("\xed\xbf\xbf"), Bad("\xf4\x90\x80\x80"), Bad("\xf5\x80\x80\x80"),
		Bad("\xf7\xbf\xbf\xbf")));

INSTANTIATE_TEST_SUITE_P(SurrogatesWhenAllowed, Utf8Decode,
	testing::Values(Good("\xed\xa0\x80", 0xd800, 3, kUtf8AllowSurrogates),
		Good("\xed\xbf\xbf", 0xdfff, 3, kUtf8AllowSurrogates),
		Good("\xe2\x82\xac", 0x20ac, 3, kUtf8AllowSurrogates),
		// The flag lets nothing else through.
		Bad("\xc0\x80", kUtf8AllowSurrogates),
		Bad("\xe0\x80\x80", kUtf8AllowSurrogates),
		Bad("\xf4\x90\x80\x80", kUtf8AllowSurrogates),
		Bad("\xed\xa0", kUtf8AllowSurrogates)));

// The literals are split before "A" because a hex escape takes in every hex digit that follows,
// and A is one.
INSTANTIATE_TEST_SUITE_P(StrayAndTruncated, Utf8Decode,
	testing::Values(Bad(""), Bad("\x80"), Bad("\xbf"),
		Bad("\x80"
			"A"),
		Bad("\xc3"), Bad("\xe2\x82"), Bad("\xf0\x9f\x98"),
		Bad("\xc3"
			"A"),
		Bad("\xe2"
			"A"
			"\xac"),
		Bad("\xe2\x82"
			"A"),
		Bad("\xf0\x9f\x98"
			"A"),
		Bad("\xe2\xc2\xac"),
		// Complete in memory, cut short by the length.
		Cut("\xc3\xa9", 1), Cut("\xe2\x82\xac", 2), Cut("\xf0\x9f\x98\x80", 3),
		Cut("A", 0)));

TEST(Utf8, LeadBytesF8ToFFLeadNothing)
{
	for (int lead = 0xf8; lead <= 0xff; lead++) {
		// Five continuation bytes are enough for even a six-byte form, and 0x88 keeps the value
		// from being overlong: f8 88 80 80 80 would be 0x200000. Only the lead byte is left as a
		// reason to refuse.
		const std::string bytes =
			std::string(1, (char)lead) + "\x88\x80\x80\x80\x80";
		uint32 codePoint = kUntouchedCodePoint;
		int32 byteCount = kUntouchedCount;
		for (uint32 flags : {0u, (uint32)kUtf8AllowSurrogates}) {
			EXPECT_FALSE(DecodeUtf8(
				bytes.data(), bytes.size(), &codePoint, &byteCount, flags))
				<< std::hex << lead;
		}
		// Nothing resets the markers between the two flag values, so this covers both calls.
		EXPECT_EQ(codePoint, kUntouchedCodePoint);
	}
}

struct EncodeCase {
	uint32 codePoint;
	uint32 flags;
	std::string bytes; // empty: the code point has no encoding
};

void
PrintTo(const EncodeCase& test, std::ostream* out)
{
	*out << "U+" << std::hex << test.codePoint << " flags " << test.flags;
}

class Utf8Encode : public testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8Encode, WritesTheShortestForm)
{
	const EncodeCase& test = GetParam();
	char bytes[4] = {'*', '*', '*', '*'};
	const int32 count = EncodeUtf8(test.codePoint, bytes, test.flags);
	EXPECT_EQ(count, (int32)test.bytes.size());
	// The clamp keeps a negative count from turning into a huge string length.
	EXPECT_EQ(std::string(bytes, std::max<int32>(count, 0)), test.bytes);
	// Nothing is written past the count (or at all for none).
	for (int32 i = std::max<int32>(count, 0); i < 4; i++)
		EXPECT_EQ(bytes[i], '*') << i;
}

// U+0000 expects one zero byte, which differs from the empty string of a code point without an
// encoding.
INSTANTIATE_TEST_SUITE_P(EveryLengthAndItsBounds, Utf8Encode,
	testing::Values(EncodeCase{0, 0, std::string(1, '\0')},
		EncodeCase{0x7f, 0, "\x7f"}, EncodeCase{0x80, 0, "\xc2\x80"},
		EncodeCase{0x7ff, 0, "\xdf\xbf"}, EncodeCase{0x800, 0, "\xe0\xa0\x80"},
		EncodeCase{0xd7ff, 0, "\xed\x9f\xbf"},
		EncodeCase{0xe000, 0, "\xee\x80\x80"},
		EncodeCase{0xffff, 0, "\xef\xbf\xbf"},
		EncodeCase{0x10000, 0, "\xf0\x90\x80\x80"},
		EncodeCase{0x10ffff, 0, "\xf4\x8f\xbf\xbf"}, EncodeCase{0xd800, 0, ""},
		EncodeCase{0xdfff, 0, ""}, EncodeCase{0x110000, 0, ""},
		EncodeCase{0xffffffff, 0, ""},
		EncodeCase{0xd800, kUtf8AllowSurrogates, "\xed\xa0\x80"},
		EncodeCase{0xdfff, kUtf8AllowSurrogates, "\xed\xbf\xbf"},
		EncodeCase{0x110000, kUtf8AllowSurrogates, ""}));

TEST(Utf8, EveryCodePointSurvivesARoundTrip)
{
	for (uint32 flags : {0u, (uint32)kUtf8AllowSurrogates}) {
		for (uint32 c = 0; c <= 0x10ffff; c++) {
			char bytes[4];
			const int32 count = EncodeUtf8(c, bytes, flags);
			const bool surrogate = c >= 0xd800 && c <= 0xdfff;
			// Without the flag a surrogate has no bytes to decode, so its round trip ends here.
			if (surrogate && flags == 0) {
				ASSERT_EQ(count, 0) << std::hex << c;
				continue;
			}
			ASSERT_EQ(count,
				c < 0x80          ? 1
					: c < 0x800   ? 2
					: c < 0x10000 ? 3
								  : 4)
				<< std::hex << c;
			uint32 decoded;
			int32 decodedCount;
			// A fatal assertion, since the two answers are uninitialised and may not be read after
			// a refusal.
			ASSERT_TRUE(
				DecodeUtf8(bytes, count, &decoded, &decodedCount, flags))
				<< std::hex << c;
			ASSERT_EQ(decoded, c);
			ASSERT_EQ(decodedCount, count);
		}
	}
}

// Over every sequence of one to three bytes (and every four-byte one made
// of a lead and continuation bytes): what decodes in full is exactly the
// encoding of its code point, so no character has a second spelling, and
// the number of such sequences is the number of characters of that length.
TEST(Utf8, WhatDecodesIsTheOneEncodingOfItsCodePoint)
{
	struct Length {
		int32 count;
		int32 firstTail; // the range of each byte after the first
		int32 lastTail;
		int32 characters;
	};
	// Three bytes hold 0x10000 values less the 0x800 shorter ones and the 0x800 surrogates, 61440
	// in all. A single byte has no tail, and its range of one value leaves the 256 combinations as
	// they are.
	const Length kLengths[] = {
		{1, 0, 0, 0x80},
		{2, 0x00, 0xff, 0x800 - 0x80},
		{3, 0x00, 0xff, 0x10000 - 0x800 - 0x800},
		{4, 0x80, 0xbf, 0x110000 - 0x10000},
	};
	for (const Length& length : kLengths) {
		const int32 tailValues = length.lastTail - length.firstTail + 1;
		// The largest product is 256 * 64 * 64 * 64 = 67108864, which fits an int32.
		int32 combinations = 256;
		for (int32 i = 1; i < length.count; i++)
			combinations *= tailValues;
		int32 decodedInFull = 0;
		for (int32 n = 0; n < combinations; n++) {
			char text[4];
			// Takes n apart as a number whose last digit is the last byte. With two bytes, n =
			// 0xc3a9 gives the tail 0xa9 and leaves 0xc3 for the lead.
			int32 rest = n;
			for (int32 i = length.count - 1; i > 0; i--) {
				text[i] = (char)(length.firstTail + rest % tailValues);
				rest /= tailValues;
			}
			text[0] = (char)rest;
			uint32 codePoint;
			int32 count;
			// A shorter character at the front, such as 'a' before 0x80, belongs to the round of
			// its own length.
			if (!DecodeUtf8(text, length.count, &codePoint, &count)
				|| count != length.count)
				continue;
			decodedInFull++;
			char encoded[4];
			ASSERT_EQ(EncodeUtf8(codePoint, encoded), count) << std::hex << n;
			ASSERT_EQ(std::string(encoded, count), std::string(text, count))
				<< std::hex << n;
		}
		// The sequences counted have distinct code points, as each equals the encoding of its own,
		// so a matching total means none is left out.
		EXPECT_EQ(decodedInFull, length.characters) << length.count << " bytes";
	}
}

} // namespace
