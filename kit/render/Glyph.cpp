/*
 * Renders one character through FreeType and points the Glyph at the face's bitmap, copying no
 * pixels.
 */
#include "Glyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace BPrivate {

bool
RenderGlyph(SizedFace& face, uint32 codePoint, int32 size64, Glyph& glyph)
{
	SetFaceSize(face, size64);
	// A character the face lacks is no failure here: FreeType loads glyph 0 instead.
	if (FT_Load_Char(face.face, codePoint,
			FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP)
		!= 0)
		return false;
	const FT_GlyphSlot slot = face.face->glyph;
	const FT_Bitmap& bitmap = slot->bitmap;
	glyph.left = slot->bitmap_left;
	glyph.top = slot->bitmap_top;
	glyph.width = (int32)bitmap.width;
	glyph.rows = (int32)bitmap.rows;
	// Rounds 26.6 units to the nearest pixel: 600 gives 632 >> 6, or 9.
	glyph.advance = (int32)((slot->advance.x + 32) >> 6);
	glyph.coverage = bitmap.buffer;
	glyph.pitch = bitmap.pitch;
	return true;
}

} // namespace BPrivate
