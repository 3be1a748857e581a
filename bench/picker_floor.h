// The floor of a picker page: FreeType loading, rendering and copying the
// glyphs of 748 code points from `firstCodePoint` on (those the plain face
// has, up to U+FFFF) into a buffer of the page's size, 34 to a row of
// 20-pixel cells, with nothing cached.
#ifndef BENCH_PICKER_FLOOR_H
#define BENCH_PICKER_FLOOR_H

#include <SupportDefs.h>

#include "FontFace.h"

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

class FreeTypeFloor {
public:
	FreeTypeFloor() :
		fPixels(701 * 501)
	{
		FT_Init_FreeType(&fLibrary);
		const std::string file =
			BPrivate::FontFace::Get(BPrivate::kPlainFace).File();
		FT_New_Face(fLibrary, file.c_str(), 0, &fFace);
		FT_Set_Pixel_Sizes(fFace, 0, 15);
	}
	~FreeTypeFloor()
	{
		FT_Done_Face(fFace);
		FT_Done_FreeType(fLibrary);
	}

	void DrawPage(uint32 firstCodePoint)
	{
		for (int32 i = 0; i < 748 && firstCodePoint + i <= 0xFFFF; i++) {
			const uint32 c = firstCodePoint + i;
			if (FT_Get_Char_Index(fFace, c) == 0
				|| FT_Load_Char(fFace, c, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)
					!= 0)
				continue;
			const FT_Bitmap& bitmap = fFace->glyph->bitmap;
			const int32 left = 12 + (i % 34) * 20, top = 12 + (i / 34) * 20;
			for (uint32 y = 0; y < bitmap.rows && top + y < 501; y++) {
				for (uint32 x = 0; x < bitmap.width && left + x < 701; x++) {
					fPixels[(top + y) * 701 + left + x] =
						bitmap.buffer[y * bitmap.pitch + x];
				}
			}
		}
		benchmark::DoNotOptimize(fPixels.data());
	}

private:
	FT_Library fLibrary;
	FT_Face fFace;
	std::vector<uint8> fPixels;
};

#endif
