// BString: an owned, growable byte string that may hold embedded zero bytes.
#ifndef _B_STRING_H
#define _B_STRING_H

#include <string>

#include "SupportDefs.h"

// Copies are deep, through the std::string member. Lengths and indexes are int32 and count bytes,
// not UTF-8 characters.
class BString {
public:
	BString();
	BString(const char* text);
	// Takes exactly `length` bytes, zeros included; the constructor above stops at the first zero.
	BString(const char* text, int32 length);
	BString(const BString& other) = default;
	BString& operator=(const BString& other) = default;

	BString& operator=(const char* text);
	BString& SetTo(const char* text, int32 length);

	BString& operator+=(const char* text);
	BString& operator+=(const BString& other);
	BString& operator+=(char c);
	BString& operator<<(const char* text);
	BString& operator<<(const BString& other);
	BString& operator<<(char c);
	BString& operator<<(int32 value);
	BString& operator<<(uint32 value);
	BString& operator<<(int64 value);
	BString& Append(const char* text, int32 length);
	// Cuts at a byte position, which may fall inside a multi-byte character.
	BString& Truncate(int32 newLength);

	// The pointer String() returns belongs to this object and may dangle once the string is
	// changed or destroyed.
	int32 Length() const;
	// Always zero-terminated; embedded zero bytes count towards Length().
	const char* String() const;
	char ByteAt(int32 index) const;

	int Compare(const char* text) const;
	bool operator==(const char* text) const;
	bool operator!=(const char* text) const;
	bool operator==(const BString& other) const;
	bool operator!=(const BString& other) const;
	// Orders by unsigned byte value, without regard to locale or case.
	bool operator<(const BString& other) const;

private:
	std::string fData;
};

BString operator+(const BString& a, const char* b);
BString operator+(const BString& a, const BString& b);

#endif
