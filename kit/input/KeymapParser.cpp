/*
 * Turns keymap source text into a KeymapData in one pass and stops at the first error. The text is
 * cut at line feeds and each line goes to one SourceParser, which picks a routine by the line's
 * first word and lets a LineCursor consume the rest from left to right. The routines write
 * straight into the caller's data and record the line number of each setting. Those numbers expose
 * repeats while reading and gaps afterwards, so the completeness check has to follow the last
 * line. A failing step stores its message and returns false, which the callers pass up.
 */
#include "KeymapParser.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <Utf8.h>

namespace BPrivate {

namespace {

bool
IsBlank(char c)
{
	return c == ' ' || c == '\t';
}

int32
HexValue(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

// Whether the bytes of a hex cell are exactly one UTF-8 character.
// Surrogates pass: the program may assign any code point up to U+FFFF to a
// key. Overlong forms and stray continuation bytes do not, since they would
// read back as another character.
bool
IsEncodedCharacter(const char* bytes, int32 length)
{
	uint32 codePoint;
	int32 count;
	// Decoding stops after one character, so the count shows whether bytes are left over: 0x4142
	// decodes as one byte of two and is refused.
	return DecodeUtf8(bytes, length, &codePoint, &count, kUtf8AllowSurrogates)
		&& count == length;
}

// One line of source text being read from left to right.
class LineCursor {
public:
	explicit LineCursor(std::string_view line) :
		fRest(line)
	{
	}

	void SkipBlanks()
	{
		while (!fRest.empty() && IsBlank(fRest[0]))
			fRest.remove_prefix(1);
	}

	bool AtEnd() const { return fRest.empty(); }
	bool AtBlankOrEnd() const { return fRest.empty() || IsBlank(fRest[0]); }
	// The '\0' at the end lets callers compare the next character without testing for the end
	// first.
	char Peek() const { return fRest.empty() ? '\0' : fRest[0]; }
	std::string_view Rest() const { return fRest; }

	bool Take(char c)
	{
		if (fRest.empty() || fRest[0] != c)
			return false;
		fRest.remove_prefix(1);
		return true;
	}

	bool TakePrefix(std::string_view prefix)
	{
		if (!fRest.starts_with(prefix))
			return false;
		fRest.remove_prefix(prefix.size());
		return true;
	}

	void Skip(size_t count) { fRest.remove_prefix(count); }

	// Letters up to the first other character.
	std::string_view TakeWord()
	{
		size_t n = 0;
		while (n < fRest.size()
			&& ((fRest[n] >= 'A' && fRest[n] <= 'Z')
				|| (fRest[n] >= 'a' && fRest[n] <= 'z')))
			n++;
		return TakeBytes(n);
	}

	// Everything up to the next blank (or the stop character).
	std::string_view TakeToken(char stop = ' ')
	{
		// A tab ends a token as well as a space. The token is empty when the cursor already stands
		// on a blank, on the stop character or at the end, so callers check for that.
		size_t n = 0;
		while (n < fRest.size() && !IsBlank(fRest[n]) && fRest[n] != stop)
			n++;
		return TakeBytes(n);
	}

private:
	std::string_view TakeBytes(size_t n)
	{
		std::string_view taken = fRest.substr(0, n);
		fRest.remove_prefix(n);
		return taken;
	}

	// A view into the caller's text, as are the words and tokens cut from it; nothing is copied.
	std::string_view fRest;
};

// Hex digits (at least one) as a value; false when a character is not a hex
// digit. Values above `limit` are reported as limit + 1 so that no number of
// digits overflows.
bool
ParseHex(std::string_view digits, uint32 limit, uint32* value)
{
	if (digits.empty())
		return false;
	*value = 0;
	for (char c : digits) {
		int32 digit = HexValue(c);
		if (digit < 0)
			return false;
		*value = *value * 16 + digit;
		// With limit 0xff, "1234" goes 0x1, 0x12, 0x123 and is held at 0x100; the next digit makes
		// 0x1004, which is held at 0x100 again.
		if (*value > limit)
			*value = limit + 1;
	}
	return true;
}

BString
Quoted(std::string_view text)
{
	const size_t kMaxShown = 32;
	BString quoted("\"");
	quoted.Append(text.data(), std::min(text.size(), kMaxShown));
	if (text.size() > kMaxShown)
		quoted << "...";
	return quoted << "\"";
}

// Shows the low eight bits alone, so a caller with a larger value has to word its message
// differently.
BString
HexByteText(uint32 value)
{
	static const char kDigits[] = "0123456789ABCDEF";
	BString text("0x");
	return text << kDigits[(value >> 4) & 0xf] << kDigits[value & 0xf];
}

// Reads the lines one at a time, fills the keymap and remembers on which
// line each setting came, so that repeats and gaps can be named.
class SourceParser {
public:
	explicit SourceParser(KeymapData* data) :
		fData(data),
		fLine(0),
		fVersionLine(0),
		fLockLine(0)
	{
		// Later steps count on these zeros: lock bits are OR'ed in, a '' cell leaves its entry
		// untouched, and shorter cells leave their remaining bytes as they are. In the line fields
		// 0 means "not seen yet", which works because lines are numbered from 1.
		memset(fData, 0, sizeof(*fData));
		memset(fModifierLines, 0, sizeof(fModifierLines));
		memset(fKeyLines, 0, sizeof(fKeyLines));
	}

	bool ParseLine(std::string_view line, int32 number);
	bool CheckComplete();
	const BString& Error() const { return fError; }

private:
	bool Fail(const BString& what);
	bool FirstTime(int32* seenOn, const BString& what);
	bool ExpectEnd(LineCursor& cursor, const char* after);
	bool ParseVersion(LineCursor& cursor);
	bool ParseModifier(LineCursor& cursor, int32 role);
	bool ParseLockSettings(LineCursor& cursor);
	bool ParseKey(LineCursor& cursor);
	bool FailCell(int32 cell, const BString& what);
	bool ParseCell(LineCursor& cursor, int32 cell, KeymapEntry* entry);
	bool ParseQuotedCell(LineCursor& cursor, int32 cell, KeymapEntry* entry);
	bool ParseHexCell(LineCursor& cursor, int32 cell, KeymapEntry* entry);

	KeymapData* fData;
	int32 fLine;
	int32 fVersionLine;
	int32 fModifierLines[kKeymapModifierCount];
	int32 fLockLine;
	int32 fKeyLines[kKeymapKeyCount];
	BString fError;
};

// Returns false so that a caller can report an error and leave in one statement.
bool
SourceParser::Fail(const BString& what)
{
	fError = "line ";
	fError << fLine << ": " << what;
	return false;
}

// Records that the current line gives `what`; fails when an earlier line did.
bool
SourceParser::FirstTime(int32* seenOn, const BString& what)
{
	if (*seenOn != 0) {
		BString message(what);
		message << " given twice (first on line " << *seenOn << ")";
		return Fail(message);
	}
	*seenOn = fLine;
	return true;
}

bool
SourceParser::ExpectEnd(LineCursor& cursor, const char* after)
{
	cursor.SkipBlanks();
	if (cursor.AtEnd())
		return true;
	BString message("unexpected text after ");
	return Fail(message << after);
}

bool
SourceParser::ParseLine(std::string_view line, int32 number)
{
	fLine = number;
	if (line.ends_with('\r'))
		line.remove_suffix(1);
	LineCursor cursor(line);
	cursor.SkipBlanks();
	if (cursor.AtEnd() || cursor.Peek() == '#')
		return true;

	// A key line has its code between the word and the equals sign, so it is told apart before the
	// '=' that the other settings need is looked for.
	std::string_view word = cursor.TakeWord();
	if (word == "Key" && cursor.AtBlankOrEnd())
		return ParseKey(cursor);
	cursor.SkipBlanks();
	if (word.empty() || !cursor.Take('='))
		return Fail("unknown line");
	if (word == "Version")
		return ParseVersion(cursor);
	if (word == "LockSettings")
		return ParseLockSettings(cursor);
	for (int32 role = 0; role < kKeymapModifierCount; role++) {
		if (word == kKeymapModifierNames[role])
			return ParseModifier(cursor, role);
	}
	BString message("unknown setting ");
	return Fail(message << Quoted(word));
}

bool
SourceParser::ParseVersion(LineCursor& cursor)
{
	if (!FirstTime(&fVersionLine, "Version"))
		return false;
	cursor.SkipBlanks();
	std::string_view digits = cursor.TakeToken();
	uint64 value = 0;
	for (char c : digits) {
		if (c < '0' || c > '9')
			return Fail("Version needs a decimal number");
		value = value * 10 + (c - '0');
		// Checked after each digit, so the value is at most 4294967295 before the next one and at
		// most 42949672959 after it, far within 64 bits.
		if (value > UINT32_MAX)
			return Fail("Version number over 4294967295");
	}
	if (digits.empty())
		return Fail("Version needs a decimal number");
	fData->version = value;
	return ExpectEnd(cursor, "the Version number");
}

bool
SourceParser::ParseModifier(LineCursor& cursor, int32 role)
{
	// The role counts from 0 here, one less than its KeymapModifierRole number.
	const char* name = kKeymapModifierNames[role];
	if (!FirstTime(&fModifierLines[role], name))
		return false;
	cursor.SkipBlanks();
	BString message(name);
	uint32 value;
	if (!cursor.TakePrefix("0x") || !ParseHex(cursor.TakeToken(), 0xff, &value))
		return Fail(message << " needs 0x and hex digits");
	// Key codes go up to 0x7F; 0 is no key.
	if (value >= kKeymapKeyCount)
		return Fail(message << " value is over 0x7F");
	fData->modifierKeys[role] = value;
	// On this path the message still holds just the role's name, so the error reads "unexpected
	// text after CapsLock".
	return ExpectEnd(cursor, message.String());
}

bool
SourceParser::ParseLockSettings(LineCursor& cursor)
{
	if (!FirstTime(&fLockLine, "LockSettings"))
		return false;
	// A line with no words is valid and leaves the settings 0. A repeated word sets the same bit
	// again and is accepted.
	for (cursor.SkipBlanks(); !cursor.AtEnd(); cursor.SkipBlanks()) {
		std::string_view word = cursor.TakeToken();
		const KeymapLockWord* found = nullptr;
		for (const KeymapLockWord& lock : kKeymapLockWords) {
			if (word == lock.name)
				found = &lock;
		}
		if (found == nullptr) {
			BString message("unknown lock word ");
			return Fail(message << Quoted(word)
								<< " (known: CapsLock, NumLock, ScrollLock)");
		}
		fData->lockSettings |= found->bit;
	}
	return true;
}

bool
SourceParser::ParseKey(LineCursor& cursor)
{
	cursor.SkipBlanks();
	uint32 key;
	// Stopping at '=' as well as at a blank lets the equals sign follow the key code directly, as
	// in "Key 0x01=".
	if (!cursor.TakePrefix("0x")
		|| !ParseHex(cursor.TakeToken('='), 0xff, &key))
		return Fail("Key needs a key code 0x00-0x7F");
	if (key >= kKeymapKeyCount) {
		BString message("key code ");
		// ParseHex reports a code over 0xFF as 0x100, so its real digits are no longer known here
		// and the message gives just the bound.
		return Fail(message
			<< (key > 0xff ? BString("over 0xFF") : HexByteText(key))
			<< " is out of range (0x00-0x7F)");
	}
	BString name("key ");
	name << HexByteText(key);
	if (!FirstTime(&fKeyLines[key], name))
		return false;
	cursor.SkipBlanks();
	if (!cursor.Take('='))
		return Fail("Key needs = after the key code");

	int32 cells = 0;
	for (cursor.SkipBlanks(); !cursor.AtEnd(); cursor.SkipBlanks()) {
		// Tested before the cell is read, since a tenth cell would index past the end of
		// kKeymapCellTables.
		if (cells == kKeymapTableCount)
			return Fail(name << " has more than 9 cells");
		// For the third cell of a line, cells is 2, the table number is 9 and the entry is in
		// tables[8].
		int32 table = kKeymapCellTables[cells];
		if (!ParseCell(cursor, cells + 1, &fData->tables[table - 1][key]))
			return false;
		cells++;
	}
	if (cells < kKeymapTableCount)
		return Fail(name << " has " << cells << " cells, needs 9");
	return true;
}

// `what` follows "cell N" directly: ": reason" or " is ...".
bool
SourceParser::FailCell(int32 cell, const BString& what)
{
	BString message("cell ");
	return Fail(message << cell << what);
}

bool
SourceParser::ParseCell(LineCursor& cursor, int32 cell, KeymapEntry* entry)
{
	bool parsed;
	if (cursor.Take('\''))
		parsed = ParseQuotedCell(cursor, cell, entry);
	else if (cursor.TakePrefix("0x"))
		parsed = ParseHexCell(cursor, cell, entry);
	else
		return FailCell(
			cell, " is neither a quoted character nor 0x and hex digits");
	// Cells need a blank between them: 'a''b' fails here at the second opening quote.
	if (parsed && !cursor.AtBlankOrEnd())
		return FailCell(cell, " runs on after its end");
	return parsed;
}

// After the opening quote: '', '\'', '\\' or one UTF-8 character of up to
// three bytes, then the closing quote.
bool
SourceParser::ParseQuotedCell(
	LineCursor& cursor, int32 cell, KeymapEntry* entry)
{
	// The closing quote comes at once, so the entry keeps length 0 and the zero bytes it was
	// cleared to.
	if (cursor.Take('\''))
		return true;
	int32 length;
	if (cursor.Take('\\')) {
		// Peek leaves the escaped character in place, so the Skip below moves past it just as it
		// does past an unescaped one.
		char escaped = cursor.Peek();
		if (escaped != '\'' && escaped != '\\')
			return FailCell(cell, ": only \\' and \\\\ may follow a backslash");
		length = 1;
		entry->bytes[0] = escaped;
	} else {
		uint32 codePoint;
		// Surrogates as in hex cells: a key may give any code point up to
		// U+FFFF.
		if (!DecodeUtf8(cursor.Rest().data(), cursor.Rest().size(), &codePoint,
				&length, kUtf8AllowSurrogates))
			return FailCell(cell, ": invalid UTF-8 inside the quotes");
		// UTF-8 characters can take four bytes, and the entry has room for three, so this has to
		// come before the copy.
		if (length > kKeymapEntryMaxBytes)
			return FailCell(cell, ": character over 3 bytes");
		memcpy(entry->bytes, cursor.Rest().data(), length);
	}
	entry->length = length;
	cursor.Skip(length);
	if (cursor.Take('\''))
		return true;
	// The rest of the line decides the wording: 'ab' still has a quote ahead and holds too much,
	// while 'ab with no later quote is unterminated.
	if (cursor.Rest().find('\'') == std::string_view::npos)
		return FailCell(cell, ": unterminated quote");
	return FailCell(cell, " holds more than one character");
}

// After "0x": 2, 4 or 6 hex digits, the bytes of the entry.
bool
SourceParser::ParseHexCell(LineCursor& cursor, int32 cell, KeymapEntry* entry)
{
	std::string_view digits = cursor.TakeToken();
	// Looking at the digits before their number makes "0xZ" fail as not hexadecimal instead of as
	// a wrong length.
	for (char c : digits) {
		if (HexValue(c) < 0)
			return FailCell(
				cell, BString(": ") << Quoted(digits) << " is not hexadecimal");
	}
	if (digits.empty() || digits.size() % 2 != 0
		|| digits.size() > 2 * kKeymapEntryMaxBytes)
		return FailCell(cell, ": 0x needs 2, 4 or 6 hex digits");
	// Two digits make one byte: 0xC3A9 gives length 2 and the bytes C3 and A9.
	entry->length = digits.size() / 2;
	for (int32 i = 0; i < entry->length; i++)
		entry->bytes[i] =
			HexValue(digits[2 * i]) * 16 + HexValue(digits[2 * i + 1]);
	// A single byte is taken as it is, even from 0x80 up, where it is no UTF-8 character by
	// itself.
	if (entry->length > 1 && !IsEncodedCharacter(entry->bytes, entry->length))
		return FailCell(cell,
			BString(": 0x").Append(digits.data(), digits.size())
				<< " is not one UTF-8 character");
	return true;
}

// Names the first gap in a fixed order: version, modifiers, lock settings, keys. The message
// carries the number of the last line read.
bool
SourceParser::CheckComplete()
{
	BString message("input ends with no ");
	if (fVersionLine == 0)
		return Fail(message << "Version line");
	for (int32 role = 0; role < kKeymapModifierCount; role++) {
		if (fModifierLines[role] == 0)
			return Fail(message << kKeymapModifierNames[role] << " line");
	}
	if (fLockLine == 0)
		return Fail(message << "LockSettings line");
	for (int32 key = 0; key < kKeymapKeyCount; key++) {
		if (fKeyLines[key] == 0)
			return Fail(message << "line for key " << HexByteText(key));
	}
	return true;
}

} // namespace

status_t
ParseKeymapSource(
	const char* text, size_t length, KeymapData* data, BString* error)
{
	std::string_view rest(text, length);
	// A byte-order mark, as some editors save UTF-8.
	if (rest.starts_with("\xef\xbb\xbf"))
		rest.remove_prefix(3);
	if (rest.empty()) {
		*error = "no input";
		return B_BAD_DATA;
	}
	SourceParser parser(data);
	int32 number = 0;
	while (!rest.empty()) {
		size_t end = rest.find('\n');
		// Without a further line feed, end is npos and substr takes the whole rest, so the last
		// line needs no line feed. One at the very end adds no empty line.
		std::string_view line = rest.substr(0, end);
		rest.remove_prefix(
			end == std::string_view::npos ? rest.size() : end + 1);
		if (!parser.ParseLine(line, ++number)) {
			*error = parser.Error();
			return B_BAD_DATA;
		}
	}
	if (!parser.CheckComplete()) {
		*error = parser.Error();
		return B_BAD_DATA;
	}
	return B_OK;
}

} // namespace BPrivate
