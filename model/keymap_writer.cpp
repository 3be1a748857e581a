// The keymap source text of a snapshot: a picture of the key numbering, the
// version, the modifier keys, the lock settings and one line per key code.
#include "model/keymap.h"

#include "model/hex.h"
#include "model/tmp_paths.h"

namespace {

// Adjacent literals without a comma between them join into one line of the text, so a comma ends a
// line; SourceText adds the newline.
const char* const kHeader[] = {
	"#!/bin/keymap -l",
	"#",
	"#\tRaw key numbering for 101 keyboard...",
	"#                                                                         "
	"               [sys]       [brk]",
	"#                                                                         "
	"                0x7e        0x7f",
	"# [esc]       [ f1] [ f2] [ f3] [ f4] [ f5] [ f6] [ f7] [ f8] [ f9] [f10] "
	"[f11] [f12]    [prn] [scr] [pau]",
	"#  0x01        0x02  0x03  0x04  0x05  0x06  0x07  0x08  0x09  0x0a  0x0b "
	" 0x0c  0x0d     0x0e  0x0f  0x10     K E Y P A D   K E Y S",
	"#",
	"# [ ` ] [ 1 ] [ 2 ] [ 3 ] [ 4 ] [ 5 ] [ 6 ] [ 7 ] [ 8 ] [ 9 ] [ 0 ] [ - ] "
	"[ = ] [bck]    [ins] [hme] [pup]    [num] [ / ] [ * ] [ - ]",
	"#  0x11  0x12  0x13  0x14  0x15  0x16  0x17  0x18  0x19  0x1a  0x1b  0x1c "
	" 0x1d  0x1e     0x1f  0x20  0x21     0x22  0x23  0x24  0x25",
	"#",
	"# [tab] [ q ] [ w ] [ e ] [ r ] [ t ] [ y ] [ u ] [ i ] [ o ] [ p ] [ [ ] "
	"[ ] ] [ \\ ]    [del] [end] [pdn]    [ 7 ] [ 8 ] [ 9 ] [ + ]",
	"#  0x26  0x27  0x28  0x29  0x2a  0x2b  0x2c  0x2d  0x2e  0x2f  0x30  0x31 "
	" 0x32  0x33     0x34  0x35  0x36     0x37  0x38  0x39  0x3a",
	"#",
	"# [cap] [ a ] [ s ] [ d ] [ f ] [ g ] [ h ] [ j ] [ k ] [ l ] [ ; ] [ ' ] "
	"[  enter  ]                         [ 4 ] [ 5 ] [ 6 ]",
	"#  0x3b  0x3c  0x3d  0x3e  0x3f  0x40  0x41  0x42  0x43  0x44  0x45  0x46 "
	"    0x47                             0x48  0x49  0x4a",
	"#",
	"# [shift]     [ z ] [ x ] [ c ] [ v ] [ b ] [ n ] [ m ] [ , ] [ . ] [ / ] "
	"    [shift]          [ up]          [ 1 ] [ 2 ] [ 3 ] [ent]",
	"#   0x4b       0x4c  0x4d  0x4e  0x4f  0x50  0x51  0x52  0x53  0x54  0x55 "
	"      0x56            0x57           0x58  0x59  0x5a  0x5b",
	"#",
	"# [ctr]             [cmd]             [  space  ]             [cmd]       "
	"      [ctr]    [lft] [dwn] [rgt]    [ 0 ] [ . ]",
	"#  0x5c              0x5d                 0x5e                 0x5f       "
	"       0x60     0x61  0x62  0x63     0x64  0x65",
};

// The prefix of the modifier line for each role 1-12.
const char* const kRolePrefixes[BKeymap::kRoleCount] = {
	"CapsLock = 0x",
	"ScrollLock = 0x",
	"NumLock = 0x",
	"LShift = 0x",
	"RShift = 0x",
	"LCommand = 0x",
	"RCommand = 0x",
	"LControl = 0x",
	"RControl = 0x",
	"LOption = 0x",
	"ROption = 0x",
	"Menu = 0x",
};

struct LockWord {
	uint32 bit;
	const char* text;
};

// Words come out in this order, not by bit value: settings of 0x18 give "LockSettings = CapsLock
// ScrollLock". The leading space in the text separates each word from what precedes it.
const LockWord kLockWords[] = {
	{0x08, " CapsLock"},
	{0x20, " NumLock"},
	{0x10, " ScrollLock"},
};

// The nine headings stand in the order of kCellTables, so the two must change together: the third,
// c, heads the cell taken from table 9.
const char* const kColumns = "# Key      n        s        c        o        "
							 "os       C        Cs       Co       Cos";

// The table of each cell of a key line, in cell order.
const int kCellTables[BKeymap::kTableCount] = {1, 2, 9, 5, 6, 3, 4, 7, 8};

constexpr int kCellWidth = 21;

BString
HexByte(unsigned char value)
{
	Hex hex;
	hex.Set(value);
	return hex.GetString();
}

// The quote and the backslash are tested before the printable case, which could otherwise put them
// unescaped between quotes. A zero code becomes an empty pair of quotes, and what no case takes
// goes out as hex.
BString
CellText(const BChar& c)
{
	const int code = c.GetUtf8();
	if (code == 0)
		return "''";
	if (code == '\'')
		return "'\\''";
	if (code == '\\')
		return "'\\\\'";
	if (c.IsAsciiWithGlimphs())
		return BString("'") << c.GetString() << '\'';
	Hex hex;
	hex.Set(c);
	return BString("0x") << hex.GetString();
}

} // namespace

// Pads the cell with spaces to kCellWidth: 'a' takes 3 characters and gets 18 spaces. A cell of 21
// bytes or more stays uncut and gets no space before the next one.
BString
BKeymap::BCharToBStringFile(BChar c)
{
	static const char kSpaces[] = "                     ";
	// The array also holds the terminating null, hence the + 1; with too few spaces here a short
	// cell could not be filled up to the width.
	static_assert(sizeof(kSpaces) == kCellWidth + 1);
	BString cell = CellText(c);
	if (cell.Length() < kCellWidth)
		cell.Append(kSpaces, kCellWidth - cell.Length());
	return cell;
}

BString
BKeymap::KeyLine(int key) const
{
	BString line("Key 0x");
	line << HexByte(static_cast<unsigned char>(key)) << " = ";
	for (int table : kCellTables)
		line << BCharToBStringFile(GetKey(key, table));
	return line;
}

BString
BKeymap::SourceText() const
{
	BString text;
	for (const char* line : kHeader)
		text << line << '\n';
	text << "Version = " << fVersion << '\n';
	// The index is one less than the role number: index 0 is role 1, CapsLock. Only the low byte
	// of the key code is written.
	for (int role = 0; role < kRoleCount; role++) {
		text << kRolePrefixes[role]
			 << HexByte(static_cast<unsigned char>(fModifierKeys[role]))
			 << '\n';
	}
	text << "LockSettings =";
	// Bits outside kLockWords are not written; with none of the three set, the line ends right
	// after the equals sign.
	for (const LockWord& word : kLockWords) {
		if ((fLockSettings & word.bit) != 0)
			text << word.text;
	}
	text << '\n' << kColumns << '\n';
	for (int key = 0; key < kKeyCount; key++)
		text << KeyLine(key) << '\n';
	return text;
}

const BString&
BKeymap::StoreDigest() const
{
	return fStoreDigest;
}

// TmpPath may answer with a private folder instead of /tmp, so the file's place must not be
// assumed from its name.
KeymapFile
BKeymap::DumpToFile() const
{
	return KeymapFile::Write(
		TmpPath("ZorvelKeymap.txt"), SourceText(), fStoreDigest);
}
