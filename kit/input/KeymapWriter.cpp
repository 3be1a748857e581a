/*
 * Produces keymap source text that the parser accepts: a fixed comment header, the settings, a
 * column heading and one line for each key code. Names, lock words and cell order come from the
 * tables the parser uses too, so a cell written in one column is read back into the same table.
 */
#include "KeymapWriter.h"

namespace BPrivate {

// The lines all start with '#', which makes the parser skip them; a line without it would be
// refused as unknown.
const char kKeymapSourceHeader[] =
	"#!/bin/keymap -l\n"
	"#\n"
	"#\tRaw key numbering for 101 keyboard...\n"
	"#                                                                         "
	"               [sys]       [brk]\n"
	"#                                                                         "
	"                0x7e        0x7f\n"
	"# [esc]       [ f1] [ f2] [ f3] [ f4] [ f5] [ f6] [ f7] [ f8] [ f9] [f10] "
	"[f11] [f12]    [prn] [scr] [pau]\n"
	"#  0x01        0x02  0x03  0x04  0x05  0x06  0x07  0x08  0x09  0x0a  0x0b "
	" 0x0c  0x0d     0x0e  0x0f  0x10     K E Y P A D   K E Y S\n"
	"#\n"
	"# [ ` ] [ 1 ] [ 2 ] [ 3 ] [ 4 ] [ 5 ] [ 6 ] [ 7 ] [ 8 ] [ 9 ] [ 0 ] [ - ] "
	"[ = ] [bck]    [ins] [hme] [pup]    [num] [ / ] [ * ] [ - ]\n"
	"#  0x11  0x12  0x13  0x14  0x15  0x16  0x17  0x18  0x19  0x1a  0x1b  0x1c "
	" 0x1d  0x1e     0x1f  0x20  0x21     0x22  0x23  0x24  0x25\n"
	"#\n"
	"# [tab] [ q ] [ w ] [ e ] [ r ] [ t ] [ y ] [ u ] [ i ] [ o ] [ p ] [ [ ] "
	"[ ] ] [ \\ ]    [del] [end] [pdn]    [ 7 ] [ 8 ] [ 9 ] [ + ]\n"
	"#  0x26  0x27  0x28  0x29  0x2a  0x2b  0x2c  0x2d  0x2e  0x2f  0x30  0x31 "
	" 0x32  0x33     0x34  0x35  0x36     0x37  0x38  0x39  0x3a\n"
	"#\n"
	"# [cap] [ a ] [ s ] [ d ] [ f ] [ g ] [ h ] [ j ] [ k ] [ l ] [ ; ] [ ' ] "
	"[  enter  ]                         [ 4 ] [ 5 ] [ 6 ]\n"
	"#  0x3b  0x3c  0x3d  0x3e  0x3f  0x40  0x41  0x42  0x43  0x44  0x45  0x46 "
	"    0x47                             0x48  0x49  0x4a\n"
	"#\n"
	"# [shift]     [ z ] [ x ] [ c ] [ v ] [ b ] [ n ] [ m ] [ , ] [ . ] [ / ] "
	"    [shift]          [ up]          [ 1 ] [ 2 ] [ 3 ] [ent]\n"
	"#   0x4b       0x4c  0x4d  0x4e  0x4f  0x50  0x51  0x52  0x53  0x54  0x55 "
	"      0x56            0x57           0x58  0x59  0x5a  0x5b\n"
	"#\n"
	"# [ctr]             [cmd]             [  space  ]             [cmd]       "
	"      [ctr]    [lft] [dwn] [rgt]    [ 0 ] [ . ]\n"
	"#  0x5c              0x5d                 0x5e                 0x5f       "
	"       0x60     0x61  0x62  0x63     0x64  0x65\n";

namespace {

// Wider than the longest cell, 0x and six digits, so padding leaves at least one blank between
// cells, which the parser requires.
const int32 kCellWidth = 21;

void
AppendHexByte(BString& text, uint8 byte)
{
	static const char kDigits[] = "0123456789ABCDEF";
	text << kDigits[byte >> 4] << kDigits[byte & 0x0f];
}

void
AppendCell(BString& text, const KeymapEntry& entry)
{
	int32 start = text.Length();
	// Unsigned, so that bytes from 0x80 up compare as large values and not as negative ones.
	uint8 first = entry.bytes[0];
	// The order matters: quote and backslash are printable too and have to get their backslash
	// before the plain case. Characters of several bytes go out as hex, so the bytes C3 A9 become
	// 0xC3A9.
	if (entry.length == 0)
		text << "''";
	else if (entry.length == 1 && (first == '\'' || first == '\\'))
		text << '\'' << '\\' << entry.bytes[0] << '\'';
	else if (entry.length == 1 && first >= 0x20 && first <= 0x7e)
		text << '\'' << entry.bytes[0] << '\'';
	else {
		text << "0x";
		for (int32 i = 0; i < entry.length; i++)
			AppendHexByte(text, entry.bytes[i]);
	}
	while (text.Length() - start < kCellWidth)
		text << ' ';
}

void
AppendSettings(BString& text, const KeymapData& data)
{
	text << "Version = " << data.version << '\n';
	for (int32 role = 0; role < kKeymapModifierCount; role++) {
		text << kKeymapModifierNames[role] << " = 0x";
		AppendHexByte(text, data.modifierKeys[role] & 0xff);
		text << '\n';
	}
	text << "LockSettings =";
	// With no bit set the line ends after the equals sign, which the parser reads as no locks.
	for (const KeymapLockWord& word : kKeymapLockWords) {
		if ((data.lockSettings & word.bit) != 0)
			text << ' ' << word.name;
	}
	text << '\n';
}

} // namespace

BString
WriteKeymapSource(const KeymapData& data)
{
	BString text(kKeymapSourceHeader);
	AppendSettings(text, data);
	text
		<< "# Key      n        s        c        o        os       C        Cs"
		   "       Co       Cos\n";
	for (int32 key = 0; key < kKeymapKeyCount; key++) {
		text << "Key 0x";
		AppendHexByte(text, key);
		text << " = ";
		// Walks the tables in cell order, so control, table 9, is written third.
		for (int32 table : kKeymapCellTables)
			AppendCell(text, data.tables[table - 1][key]);
		text << '\n';
	}
	return text;
}

} // namespace BPrivate
