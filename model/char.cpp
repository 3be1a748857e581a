#include "model/char.h"

#include <cstring>

#include <Utf8.h>

namespace {

unsigned char
ByteOf(int value)
{
	return static_cast<unsigned char>(value);
}

} // namespace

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
	if (fLength < 1 || fLength > 3)
		return;
	uint32 code;
	int32 count;
	if (BPrivate::DecodeUtf8(
			fBytes, fLength, &code, &count, BPrivate::kUtf8AllowSurrogates)
		&& count == fLength) {
		fCode = static_cast<int32>(code);
		return;
	}
	// Bytes that are no character keep the value they have always read as:
	// a lone byte its signed value, so that ToPascal() gives it back, and an
	// overlong or broken sequence the bits its lead and tail bytes carry.
	if (fLength == 1) {
		fCode = static_cast<signed char>(fBytes[0]);
		return;
	}
	fCode = ByteOf(fBytes[0]) & (fLength == 2 ? 0x1F : 0x0F);
	for (int i = 1; i < fLength; i++)
		fCode = (fCode << 6) | (ByteOf(fBytes[i]) & 0x3F);
}

void
BChar::ToPascal()
{
	std::memset(fBytes, 0, sizeof(fBytes));
	if (fCode < 0) {
		// A lone byte 0x80-0xFF, as ToUtf8() holds it.
		fBytes[0] = ByteOf(fCode);
		fLength = 1;
		return;
	}
	if (fCode > 0xFFFF) {
		// Three bytes reach U+FFFF: a code above it keeps its low 16 bits in
		// the three-byte form, even where they alone would take fewer bytes,
		// so that no code past U+FFFF reads as a character of one or two.
		fBytes[0] = ByteOf(0xE0 | ((fCode >> 12) & 0x0F));
		fBytes[1] = ByteOf(0x80 | ((fCode >> 6) & 0x3F));
		fBytes[2] = ByteOf(0x80 | (fCode & 0x3F));
		fLength = 3;
		return;
	}
	char bytes[4];
	fLength =
		BPrivate::EncodeUtf8(fCode, bytes, BPrivate::kUtf8AllowSurrogates);
	std::memcpy(fBytes, bytes, fLength);
}
