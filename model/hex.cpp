/*
 * Builds the text in fText: each Set starts it afresh with the first byte and appends any others.
 */
#include "model/hex.h"

#include "model/char.h"

Hex::Hex()
{
}

void
Hex::UInt8ToString(unsigned char value)
{
	static const char kDigits[] = "0123456789ABCDEF";
	fText << kDigits[value >> 4] << kDigits[value & 0x0F];
}

void
Hex::Set(char value)
{
	Set(static_cast<unsigned char>(value));
}

void
Hex::Set(unsigned char value)
{
	fText = "";
	UInt8ToString(value);
}

void
Hex::Set(int value)
{
	// This call clears the old text, so the high byte comes first: 0x12AB gives "12", then "AB".
	Set(static_cast<unsigned char>(value >> 8));
	UInt8ToString(static_cast<unsigned char>(value));
}

void
Hex::Set(BChar c)
{
	char bytes[3];
	int length;
	c.GetPascalArray(bytes, &length);
	Set(static_cast<unsigned char>(bytes[0]));
	for (int i = 1; i < length; i++)
		UInt8ToString(static_cast<unsigned char>(bytes[i]));
}

BString
Hex::GetString() const
{
	return fText;
}
