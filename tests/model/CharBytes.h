// Helpers that show a BChar as the values the tests compare.
#ifndef ZORVEL_TESTS_MODEL_CHAR_BYTES_H
#define ZORVEL_TESTS_MODEL_CHAR_BYTES_H

#include <string>
#include <vector>

#include "model/char.h"

inline BChar
CharOf(int code)
{
	BChar c;
	c.SetUtf8(code);
	return c;
}

inline BChar
CharOfBytes(const std::string& bytes)
{
	char buffer[3] = {};
	bytes.copy(buffer, 3);
	BChar c;
	c.SetPascal(buffer, static_cast<int>(bytes.size()));
	return c;
}

// The three bytes GetPascalArray hands out, as unsigned values.
inline std::vector<int>
PascalBytes(const BChar& c, int* length)
{
	char dest[3] = {0x55, 0x55, 0x55};
	c.GetPascalArray(dest, length);
	return {static_cast<unsigned char>(dest[0]),
		static_cast<unsigned char>(dest[1]),
		static_cast<unsigned char>(dest[2])};
}

#endif
