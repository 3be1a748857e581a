// Decoding UTF-8 text one code point at a time.
#ifndef _UTF8_H
#define _UTF8_H

#include <SupportDefs.h>

namespace BPrivate {

// The code point at `text` (advanced past it, never beyond `end`); a
// malformed byte gives U+FFFD and is skipped alone.
uint32 NextCodePoint(const char*& text, const char* end);

}	// namespace BPrivate

#endif
