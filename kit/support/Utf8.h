// The one UTF-8 codec of the system: every part that turns bytes into code
// points or back goes through it, so that all of them agree on what a
// character is.
#ifndef _UTF8_H
#define _UTF8_H

#include "SupportDefs.h"

namespace BPrivate {

// Flags of DecodeUtf8() and EncodeUtf8().
enum {
	// U+D800-U+DFFF count as characters, in the three bytes their bits give
	// (ED A0 80 - ED BF BF): a keymap may give a key any code point up to
	// U+FFFF, surrogates included.
	kUtf8AllowSurrogates = 0x01
};

// Decodes the character at text[0..length): its code point and its byte
// count (1-4). False, leaving both untouched, for anything that is not one
// well-formed character: a sequence cut short, an overlong form, a surrogate,
// a code point above U+10FFFF, a stray continuation byte or a lead byte
// 0xF8-0xFF.
bool DecodeUtf8(const char* text, size_t length, uint32* codePoint,
	int32* byteCount, uint32 flags = 0);

// Encodes a code point into 1-4 bytes and returns their count; 0, writing
// nothing, for a surrogate or a code point above U+10FFFF, which have none.
int32 EncodeUtf8(uint32 codePoint, char bytes[4], uint32 flags = 0);

} // namespace BPrivate

#endif
