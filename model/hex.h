// Hex: upper-case hexadecimal text for bytes, 16-bit values and the UTF-8
// bytes of a keymap character. Digits only; callers add any "0x" prefix.
#ifndef ZORVEL_MODEL_HEX_H
#define ZORVEL_MODEL_HEX_H

#include <String.h>

class BChar;

class Hex {
public:
	Hex();

	// Appends two digits, high nibble first; never clears the text.
	void UInt8ToString(unsigned char value);

	void Set(char value);
	void Set(unsigned char value);
	// Four digits of bits 0-15; the higher bits are ignored.
	void Set(int value);
	// Two digits per UTF-8 byte; "00" for an empty character.
	void Set(BChar c);

	BString GetString() const;

private:
	BString fText;
};

#endif
