// A glyph's bitmap as the painter blends it, and its rendering by FreeType,
// the one way every thread renders glyphs so that they look the same.
#ifndef _GLYPH_H
#define _GLYPH_H

#include <SupportDefs.h>

#include "FreeTypeLibrary.h"

#include <vector>

namespace BPrivate {

struct Glyph {
	int32 left = 0; // bitmap origin relative to the pen
	int32 top = 0; // rows above the baseline
	int32 width = 0;
	int32 rows = 0;
	int32 advance = 0; // pixels
	std::vector<uint8> coverage;
};

// The code point's glyph of the face at `size64`, light-hinted; false (and
// `glyph` untouched) when FreeType cannot render it.
bool RenderGlyph(SizedFace& face, uint32 codePoint, int32 size64, Glyph& glyph);

} // namespace BPrivate

#endif
