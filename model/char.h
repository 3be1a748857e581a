// BChar: one keymap character, held both as its code point and as its UTF-8
// bytes (at most three, so up to U+FFFF) with their count, kept in step.
#ifndef ZORVEL_MODEL_CHAR_H
#define ZORVEL_MODEL_CHAR_H

#include <String.h>

class BChar {
public:
	BChar();

	void Clear();
	// Stores the code point and derives its UTF-8 bytes.
	void SetUtf8(int code);
	// Copies the first three bytes of `bytes` (the buffer holds at least
	// three) and derives the code point from the first `length` of them.
	// A length outside 0-3 cannot be held and leaves the character empty.
	void SetPascal(const char* bytes, int length);

	// The code point, not bytes.
	int GetUtf8() const;
	// Writes the meaningful bytes and zeros up to index 2 (`dest` has room
	// for three), and the byte count.
	void GetPascalArray(char* dest, int* length) const;
	// The character as UTF-8 text; empty when unmapped.
	BString GetString() const;
	int GetLenght() const;
	bool IsMapped() const;
	// True for code 0 and for printable ASCII 0x20-0x7E.
	bool IsAsciiWithGlimphs() const;

	void ToUtf8();
	void ToPascal();

private:
	int32 fCode;
	char fBytes[3];
	int32 fLength;
};

#endif
