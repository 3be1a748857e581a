/*
 * Checks the uppercase, zero-padded hex text that Hex builds from bytes, ints and characters. Most
 * cases go through HexOf, which sets one value on a fresh Hex and returns its text.
 */
#include <gtest/gtest.h>

#include "model/hex.h"
#include "CharBytes.h"

namespace {

std::string
Text(const Hex& hex)
{
	return hex.GetString().String();
}

// T selects the Set overload, so a case names the type when a plain literal would be taken as an
// int.
template <typename T>
std::string
HexOf(T value)
{
	Hex hex;
	hex.Set(value);
	return Text(hex);
}

TEST(Hex, StartsEmpty)
{
	EXPECT_EQ(Text(Hex()), "");
}

TEST(Hex, Bytes)
{
	EXPECT_EQ(HexOf<unsigned char>(0), "00");
	EXPECT_EQ(HexOf<unsigned char>(0x05), "05");
	EXPECT_EQ(HexOf<unsigned char>(0xAB), "AB");
	EXPECT_EQ(HexOf<char>('A'), "41");
	EXPECT_EQ(HexOf<char>(-1), "FF");
}

TEST(Hex, IntKeepsTheLowSixteenBits)
{
	EXPECT_EQ(HexOf(0x41), "0041");
	EXPECT_EQ(HexOf(0x20AC), "20AC");
	// 0x12345 & 0xFFFF is 0x2345, so the leading 1 is dropped.
	EXPECT_EQ(HexOf(0x12345), "2345");
	EXPECT_EQ(HexOf(0), "0000");
	EXPECT_EQ(HexOf(-1), "FFFF");
}

TEST(Hex, CharacterGivesItsUtf8Bytes)
{
	EXPECT_EQ(HexOf(BChar()), "00");
	EXPECT_EQ(HexOf(CharOf(0x41)), "41");
	EXPECT_EQ(HexOf(CharOf(0xE9)), "C3A9");
	EXPECT_EQ(HexOf(CharOf(0x20AC)), "E282AC");
}

TEST(Hex, UInt8ToStringAppendsAndSetClears)
{
	Hex hex;
	hex.UInt8ToString(0x12);
	hex.UInt8ToString(0x34);
	EXPECT_EQ(Text(hex), "1234");
	hex.Set(static_cast<unsigned char>(0xCD));
	EXPECT_EQ(Text(hex), "CD");
}

} // namespace
