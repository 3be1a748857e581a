/*
 * Wraps std::string so that a null pointer acts as empty text and a length or index out of range
 * has no effect or gives 0. Growth goes through += and Append(); the << overloads forward to them
 * or add a number as decimal text, and return the string itself so that calls chain. Text given as
 * a bare pointer ends at its first zero byte, while the overloads taking a length or a BString
 * keep embedded zeros.
 */
#include "String.h"

#include <cstring>

BString::BString() = default;

BString::BString(const char* text) :
	fData(text != nullptr ? text : "")
{
}

BString::BString(const char* text, int32 length)
{
	SetTo(text, length);
}

BString&
BString::operator=(const char* text)
{
	fData.assign(text != nullptr ? text : "");
	return *this;
}

// The old content is cleared before the copy, so `text` must not point into this string's own
// buffer. A null text or a length of 0 or less leaves the string empty.
BString&
BString::SetTo(const char* text, int32 length)
{
	fData.clear();
	return Append(text, length);
}

BString&
BString::operator+=(const char* text)
{
	if (text != nullptr)
		fData.append(text);
	return *this;
}

BString&
BString::operator+=(const BString& other)
{
	fData.append(other.fData);
	return *this;
}

BString&
BString::operator+=(char c)
{
	fData.push_back(c);
	return *this;
}

BString&
BString::operator<<(const char* text)
{
	return *this += text;
}

BString&
BString::operator<<(const BString& other)
{
	return *this += other;
}

BString&
BString::operator<<(char c)
{
	return *this += c;
}

// Adds digits, not a byte: 65 appends "65", where the char overload would append "A".
BString&
BString::operator<<(int32 value)
{
	fData.append(std::to_string(value));
	return *this;
}

BString&
BString::operator<<(uint32 value)
{
	fData.append(std::to_string(value));
	return *this;
}

BString&
BString::operator<<(int64 value)
{
	fData.append(std::to_string(value));
	return *this;
}

BString&
BString::Append(const char* text, int32 length)
{
	if (text != nullptr && length > 0)
		fData.append(text, static_cast<size_t>(length));
	return *this;
}

// Can only shorten: a negative length, or one not below the current length, changes nothing.
BString&
BString::Truncate(int32 newLength)
{
	if (newLength >= 0 && static_cast<size_t>(newLength) < fData.size())
		fData.resize(static_cast<size_t>(newLength));
	return *this;
}

int32
BString::Length() const
{
	return static_cast<int32>(fData.size());
}

const char*
BString::String() const
{
	return fData.c_str();
}

char
BString::ByteAt(int32 index) const
{
	// An index out of range gives 0, just as a stored zero byte does; compare with Length() to
	// tell them apart.
	if (index < 0 || static_cast<size_t>(index) >= fData.size())
		return 0;
	return fData[static_cast<size_t>(index)];
}

int
BString::Compare(const char* text) const
{
	// Counts the stored bytes beyond an embedded zero, so a string holding 'a', 0, 'b' is greater
	// than "a".
	return fData.compare(text != nullptr ? text : "");
}

bool
BString::operator==(const char* text) const
{
	return Compare(text) == 0;
}

bool
BString::operator!=(const char* text) const
{
	return !(*this == text);
}

bool
BString::operator==(const BString& other) const
{
	return fData == other.fData;
}

bool
BString::operator!=(const BString& other) const
{
	return fData != other.fData;
}

bool
BString::operator<(const BString& other) const
{
	return fData < other.fData;
}

BString
operator+(const BString& a, const char* b)
{
	BString result(a);
	return result += b;
}

BString
operator+(const BString& a, const BString& b)
{
	BString result(a);
	return result += b;
}
