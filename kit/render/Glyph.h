// A glyph's bitmap as the painter blends it, and its rendering by FreeType,
// the one way every thread renders glyphs so that they look the same.
#ifndef _GLYPH_H
#define _GLYPH_H

#include <SupportDefs.h>

#include "FreeTypeLibrary.h"

namespace BPrivate {

struct Glyph {
	int32 left = 0; // bitmap origin relative to the pen
	int32 top = 0; // rows above the baseline
	int32 width = 0;
	int32 rows = 0;
	int32 advance = 0; // pixels
	// `rows` rows of `width` bytes of coverage, `pitch` bytes apart: the
	// cache's copy, or the face's own bitmap as just rendered.
	const uint8* coverage = nullptr;
	int32 pitch = 0;
};

// The code point's glyph of the face at `size64`, light-hinted, in the
// face's own bitmap, which stays as it is until the face renders again;
// false (and `glyph` untouched) when FreeType cannot render it.
bool RenderGlyph(SizedFace& face, uint32 codePoint, int32 size64, Glyph& glyph);

} // namespace BPrivate

#endif
