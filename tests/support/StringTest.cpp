#include <String.h>

#include <gtest/gtest.h>

TEST(BStringTest, AppendsTextCharactersStringsAndDecimalIntegers)
{
	BString s("Key");
	s << " " << int32(-23) << ' ' << uint32(4000000000u) << BString(" end");
	EXPECT_EQ(s, "Key -23 4000000000 end");
	EXPECT_EQ(s.Length(), 22);

	BString zero;
	zero << int32(0);
	EXPECT_EQ(zero, "0");
}

TEST(BStringTest, KeepsEmbeddedZeroBytesInItsLength)
{
	BString s;
	s += 'a';
	s += '\0';
	s += 'b';
	EXPECT_EQ(s.Length(), 3);
	EXPECT_EQ(s.ByteAt(1), '\0');
	EXPECT_EQ(s.ByteAt(2), 'b');
	// Comparison with zero-terminated text sees the whole string, so an
	// embedded zero byte makes it differ from its prefix.
	EXPECT_NE(s, "a");
	EXPECT_EQ(BString("a\0b", 3), s);
}

TEST(BStringTest, CopiesAreIndependent)
{
	BString a("one");
	BString b(a);
	b += "two";
	EXPECT_EQ(a, "one");
	EXPECT_EQ(b, "onetwo");
	a = nullptr;
	EXPECT_EQ(a.Length(), 0);
	EXPECT_STREQ(a.String(), "");
}

TEST(BStringTest, TruncatesOnlyWhenShorter)
{
	BString s("abcdef");
	s.Truncate(10);
	EXPECT_EQ(s, "abcdef");
	s.Truncate(2);
	EXPECT_EQ(s, "ab");
}
