#include "model/char.h"

#include <cstring>

namespace {

unsigned char
ByteOf(int value)
{
	return static_cast<unsigned char>(value);
}

}

BChar::BChar()
{
	Clear();
}

void
BChar::Clear()
{
	fCode = 0;
	std::memset(fBytes, 0, sizeof(fBytes));
	fLength = 0;
}

void
BChar::SetUtf8(int code)
{
	Clear();
	fCode = code;
	ToPascal();
}

void
BChar::SetPascal(const char* bytes, int length)
{
	Clear();
	if (length < 0 || length > 3)
		return;
	std::memcpy(fBytes, bytes, sizeof(fBytes));
	fLength = length;
	ToUtf8();
}

int
BChar::GetUtf8() const
{
	return fCode;
}

void
BChar::GetPascalArray(char* dest, int* length) const
{
	for (int i = 0; i < 3; i++)
		dest[i] = i < fLength ? fBytes[i] : 0;
	*length = fLength;
}

BString
BChar::GetString() const
{
	return BString(fBytes, fLength);
}

int
BChar::GetLenght() const
{
	return fLength;
}

bool
BChar::IsMapped() const
{
	return fLength != 0;
}

bool
BChar::IsAsciiWithGlimphs() const
{
	return fCode == 0 || (fCode >= 0x20 && fCode <= 0x7E);
}

void
BChar::ToUtf8()
{
	const unsigned char b0 = ByteOf(fBytes[0]);
	const unsigned char b1 = ByteOf(fBytes[1]);
	const unsigned char b2 = ByteOf(fBytes[2]);
	switch (fLength) {
		case 1:
			fCode = static_cast<signed char>(b0);
			break;
		case 2:
			fCode = ((b0 & 0x1F) << 6) | (b1 & 0x3F);
			break;
		case 3:
			fCode = ((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
			break;
		default:
			break;
	}
}

void
BChar::ToPascal()
{
	std::memset(fBytes, 0, sizeof(fBytes));
	if (fCode <= 0x7F) {
		fBytes[0] = ByteOf(fCode);
		fLength = 1;
	} else if (fCode <= 0x7FF) {
		fBytes[0] = ByteOf(0xC0 | ((fCode >> 6) & 0x1F));
		fBytes[1] = ByteOf(0x80 | (fCode & 0x3F));
		fLength = 2;
	} else {
		fBytes[0] = ByteOf(0xE0 | ((fCode >> 12) & 0x0F));
		fBytes[1] = ByteOf(0x80 | ((fCode >> 6) & 0x3F));
		fBytes[2] = ByteOf(0x80 | (fCode & 0x3F));
		fLength = 3;
	}
}
