// The parser and the platform's writer of keymap source text.
#include <gtest/gtest.h>

#include <string>

#include <DefaultKeymap.h>
#include <KeymapParser.h>
#include <KeymapWriter.h>

using namespace BPrivate;

namespace {

std::string
DefaultText()
{
	// The size is passed along, so the whole constant is copied without relying on a terminating
	// zero.
	return std::string(kDefaultKeymapSource, kDefaultKeymapSourceSize);
}

// EXPECT rather than ASSERT, since a function that returns a value can't use ASSERT: a parse error
// is reported with the parser's message and the test goes on.
KeymapData
Parse(const std::string& text)
{
	KeymapData data;
	BString error;
	EXPECT_EQ(ParseKeymapSource(text.data(), text.size(), &data, &error), B_OK)
		<< error.String();
	return data;
}

KeymapEntry
Entry(const std::string& bytes)
{
	// Zeroed first, so the bytes past the length are 0 and not leftovers.
	KeymapEntry entry = {};
	entry.length = bytes.size();
	// copy() adds no terminator and knows nothing of the array's size; the longest entry used here
	// is three bytes.
	bytes.copy(entry.bytes, bytes.size());
	return entry;
}

// The line of `key` in source text, without its line feed.
std::string
KeyLine(const std::string& text, int key)
{
	char prefix[16];
	// The line feed in front pins the match to a line's start, and the + 1 below steps over it.
	snprintf(prefix, sizeof(prefix), "\nKey 0x%02X = ", key);
	size_t start = text.find(prefix) + 1;
	return text.substr(start, text.find('\n', start) - start);
}

} // namespace

TEST(KeymapSource, DefaultKeymapIsInTheWritersExactForm)
{
	std::string text = DefaultText();
	BString written = WriteKeymapSource(Parse(text));
	EXPECT_EQ(std::string(written.String(), written.Length()), text);
}

// Each kind of entry: the cell the writer gives it, which parses back to the
// same bytes.
TEST(KeymapSource, EveryKindOfCellRoundTrips)
{
	// A literal "\0" would make an empty string, hence std::string(1, '\0'): no bytes and one zero
	// byte are different entries, '' and 0x00.
	const struct {
		std::string bytes;
		const char* cell;
	} kCases[] = {
		{"", "''"},
		{std::string(1, '\0'), "0x00"},
		{"'", "'\\''"},
		{"\\", "'\\\\'"},
		{" ", "' '"},
		{"#", "'#'"},
		{"=", "'='"},
		{"a", "'a'"},
		{"\x1b", "0x1B"},
		{"\x7f", "0x7F"},
		{"\xc3\xa9", "0xC3A9"},
		{"\xe2\x82\xac", "0xE282AC"},
		{"\xe9", "0xE9"},
	};
	for (const auto& test : kCases) {
		KeymapData data = Parse(DefaultText());
		// Table constants count from 1 and the array from 0.
		data.tables[kOptionTable - 1][0x05] = Entry(test.bytes);
		BString written = WriteKeymapSource(data);
		std::string text(written.String(), written.Length());
		std::string cell = test.cell;
		cell.resize(21, ' ');
		// "Key 0x05 = " takes 11 characters and each cell is padded to 21, so the fourth cell
		// starts at 11 + 3 * 21 = 74.
		EXPECT_EQ(KeyLine(text, 0x05).substr(11 + 3 * 21, 21), cell)
			<< test.cell;
		EXPECT_TRUE(Parse(text) == data) << test.cell;
	}
}

// Forms the writer never produces but people write by hand.
TEST(KeymapSource, ReadsHandWrittenCells)
{
	const struct {
		const char* cell;
		std::string bytes;
	} kCases[] = {
		{"0xc3a9", "\xc3\xa9"},
		{"'\xc3\xa9'", "\xc3\xa9"},
		{"'\xe2\x82\xac'", "\xe2\x82\xac"},
		{"'\t'", "\t"},
	};
	for (const auto& test : kCases) {
		std::string text = DefaultText();
		std::string line = KeyLine(text, 0x05);
		// The whole line goes, and nine cells come back: the one under test, which lands in the
		// normal table, and eight empty ones.
		text.replace(text.find(line), line.size(),
			std::string("Key 0x05 = ") + test.cell
				+ " '' '' '' '' '' '' '' ''");
		EXPECT_TRUE(
			Parse(text).tables[kNormalTable - 1][0x05] == Entry(test.bytes))
			<< test.cell;
	}
}

TEST(KeymapSource, ToleratesBlanksCommentsAndCrLf)
{
	auto replaceAll = [](std::string text, const std::string& from,
						  const std::string& to) {
		// Stepping over the replacement keeps "\n" to "\r\n" from finding its own line feed again
		// and never ending.
		for (size_t at = 0; (at = text.find(from, at)) != std::string::npos;
			 at += to.size())
			text.replace(at, from.size(), to);
		return text;
	};
	const std::string text = DefaultText();
	const KeymapData expected = Parse(text);
	// Nested calls apply the inner change first. The last case shortens runs of blanks by fours:
	// the 19 after '' become 7.
	const struct {
		const char* name;
		std::string variant;
	} kCases[] = {
		{"CRLF", replaceAll(text, "\n", "\r\n")},
		{"blank lines and comments",
			replaceAll(text, "\nKey", "\n\n  # note\n\t\nKey")},
		{"extra blanks",
			replaceAll(replaceAll(text, " = ", " \t =  \t"), "\n", " \t\n")},
		{"leading blanks", replaceAll(text, "\n", "\n  \t")},
		{"no final line feed", text.substr(0, text.size() - 1)},
		{"single blanks between cells", replaceAll(text, "    ", " ")},
	};
	for (const auto& test : kCases)
		EXPECT_TRUE(Parse(test.variant) == expected) << test.name;
}

TEST(KeymapSource, WritesSettingsLines)
{
	KeymapData data = Parse(DefaultText());
	data.version = 42;
	data.modifierKeys[kMenuRole - 1] = 0;
	// The flags are joined in another order than the names expected below: the writer has its own
	// fixed order.
	data.lockSettings = kCapsLockSetting | kScrollLockSetting | kNumLockSetting;
	BString written = WriteKeymapSource(data);
	std::string text(written.String(), written.Length());
	// Line feeds on both sides make these match whole lines, so a value of 420 would not pass.
	EXPECT_NE(text.find("\nVersion = 42\n"), std::string::npos);
	EXPECT_NE(text.find("\nMenu = 0x00\n"), std::string::npos);
	EXPECT_NE(text.find("\nLockSettings = CapsLock NumLock ScrollLock\n"),
		std::string::npos);
	EXPECT_TRUE(Parse(text) == data);
}
