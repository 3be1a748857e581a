// Snapshots of hand-made records: which map feeds which table, and entries
// that a BChar cannot hold.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "CharBytes.h"
#include "KeymapRecord.h"
#include "model/keymap.h"

namespace {

// A character buffer whose last byte sits right before an unreadable page,
// so that reading past it crashes the test.
class GuardedChars {
public:
	// Maps two pages, closes the second and copies the bytes so that they end exactly where it
	// begins. `bytes` must fit in one page.
	explicit GuardedChars(const std::string& bytes)
	{
		const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
		fSize = 2 * page;
		fBase = static_cast<char*>(mmap(nullptr, fSize, PROT_READ | PROT_WRITE,
			MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
		// EXPECT, because the ASSERT macros return from the function and cannot be used in a
		// constructor.
		EXPECT_NE(fBase, MAP_FAILED);
		mprotect(fBase + page, page, PROT_NONE);
		fChars = fBase + page - bytes.size();
		std::memcpy(fChars, bytes.data(), bytes.size());
	}

	~GuardedChars() { munmap(fBase, fSize); }

	const char* Chars() const { return fChars; }

private:
	char* fBase;
	size_t fSize;
	char* fChars;
};

// Each table gets its own digit, so a map wired to the wrong table shows which one was read: table
// 3 must give '3'.
TEST(Record, EachTableComesFromItsOwnMap)
{
	KeymapRecord record;
	for (int table = 1; table <= 9; table++)
		record.Set(table, 0x26, std::string(1, static_cast<char>('0' + table)));
	const BKeymap keymap(record.Map(), record.Chars());
	for (int table = 1; table <= 9; table++)
		EXPECT_EQ(keymap.GetKey(0x26, table).GetUtf8(), '0' + table) << table;
}

TEST(Record, ModifierWordsAndLocksAreCopied)
{
	KeymapRecord record;
	record.Map().version = 7;
	record.Map().scroll_key = 0x0F;
	record.Map().menu_key = 0x68;
	const BKeymap keymap(record.Map(), record.Chars());
	EXPECT_EQ(keymap.ModifierNum(0x0F), 2);
	EXPECT_EQ(keymap.ModifierNum(0x68), 12);
	EXPECT_EQ(keymap.ModifierName(0x68), "Menu");
}

// 0x13B and 0x3B share their low byte, so a comparison cut to eight bits would find, and then
// clear, the caps role.
TEST(Record, RolesCompareTheWholeWord)
{
	KeymapRecord record;
	record.Map().caps_key = 0x13B;
	BKeymap keymap(record.Map(), record.Chars());
	EXPECT_EQ(keymap.ModifierNum(0x3B), 0);
	EXPECT_EQ(keymap.ModifierNum(0x13B), 1);
	keymap.ClearModifier(0x3B);
	EXPECT_EQ(keymap.ModifierNum(0x13B), 1);
}

// Offset 0: an entry of one byte; offset 2: an over-long entry of four
// bytes, the last bytes of the buffer.
TEST(Record, EntriesAtTheEndOfTheBufferAreReadWithinThemselves)
{
	// The literal is split because "\x01A" would be read as one hex escape. The buffer becomes 01
	// 41 04 F0 9F 98 80, seven bytes.
	const std::string bytes = std::string("\x01"
										  "A",
								  2)
		+ "\x04\xF0\x9F\x98\x80";
	const GuardedChars chars(bytes);
	KeymapRecord record;
	key_map& map = record.Map();
	for (int key = 0; key < 128; key++) {
		map.normal_map[key] = 2;
		map.shift_map[key] = 0;
	}
	const BKeymap keymap(map, chars.Chars());
	EXPECT_EQ(keymap.GetKey(0x10, 2).GetUtf8(), 'A');
	// The count of 4 is more than a BChar holds, so the entry reads as empty and none of its bytes
	// are used.
	const BChar longer = keymap.GetKey(0x10, 1);
	EXPECT_FALSE(longer.IsMapped());
	EXPECT_EQ(longer.GetUtf8(), 0);
	// An empty character is written as two quotes padded with spaces to a column of 21.
	EXPECT_EQ(BKeymap::BCharToBStringFile(longer).String(),
		"''" + std::string(19, ' '));
}

TEST(Record, OneByteEntryLastInTheBufferReadsOnlyItsByte)
{
	// Offset 0 is an empty entry and offset 1 holds 'Z' as the last readable byte. Always fetching
	// three bytes would run into the closed page.
	const GuardedChars chars(std::string("\x00\x01"
										 "Z",
		3));
	KeymapRecord record;
	for (int key = 0; key < 128; key++)
		record.Map().control_map[key] = 1;
	const BKeymap keymap(record.Map(), chars.Chars());
	int length = -1;
	EXPECT_EQ(PascalBytes(keymap.GetKey(0x7F, 9), &length),
		(std::vector<int>{'Z', 0, 0}));
	EXPECT_EQ(length, 1);
	// The record leaves normal_map at offset 0, the entry with count 0.
	EXPECT_FALSE(keymap.GetKey(0x7F, 1).IsMapped());
}

} // namespace
