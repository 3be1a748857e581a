// UnicodeTable: the constant catalogue of the 104 Unicode blocks that cover
// U+0000-U+FFFF, in code-point order. The program calls a block a "table";
// it has nothing to do with the nine keymap tables.
#ifndef ZORVEL_UNICODE_UNICODE_TABLE_H
#define ZORVEL_UNICODE_UNICODE_TABLE_H

#include <String.h>

class UnicodeTable {
public:
	UnicodeTable();
	~UnicodeTable();

	int32 GetNum() const;
	int32 GetFirst() const;
	int32 GetLast() const;

	// The block holding the code point; -1 outside U+0000-U+FFFF.
	int32 GetTableNum(int32 value) const;
	// "Out of range" for a block number outside 0-103.
	BString GetTableNameByTableNum(int32 num) const;
	BString GetTableNameByValue(int32 value) const;
	bool IsInTable(int32 value, int32 num) const;
	// The first code point of a block; -1 for a block number outside 0-103.
	int32 GetFirstValue(int32 num) const;

private:
	static constexpr int32 kBlockCount = 104;

	bool IsBlock(int32 num) const;
	int32 LastCodeOf(int32 num) const;

	BString fNames[kBlockCount];
	// First code point of each block, then 0xFFFF, the last of the last.
	int32 fStarts[kBlockCount + 1];
};

#endif
