// Text from outside shown safely: control characters and bytes that are not
// UTF-8 escaped, everything else as it is.
#include <gtest/gtest.h>

#include <EscapedText.h>

using BPrivate::EscapedText;

TEST(EscapedText, EscapesControlsAndBadBytesOnly)
{
	const struct {
		const char* text;
		const char* shown;
	} cases[] = {
		{"plain ascii = 'a'", "plain ascii = 'a'"},
		{"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
		{"\x1b]0;owned\x07", "\\x1B]0;owned\\x07"},
		{"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
		{"del\x7f c1\xc2\x9b", "del\\x7F c1\\xC2\\x9B"},
		{"bad \xc3 lead \xff", "bad \\xC3 lead \\xFF"},
		{"back\\slash", "back\\\\slash"},
	};
	for (const auto& test : cases)
		EXPECT_EQ(EscapedText(test.text), test.shown) << test.shown;
}
