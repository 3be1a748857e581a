/*
 * Starts FreeType when the first face is opened, ending the process if that fails, and resizes a
 * face only when its recorded size differs.
 */
#include "FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace BPrivate {

namespace {

std::mutex sOpenLock;

FT_Library
Library()
{
	static FT_Library library = [] {
		FT_Library created = nullptr;
		if (FT_Init_FreeType(&created) != 0) {
			fprintf(stderr, "cannot start FreeType\n");
			abort();
		}
		return created;
	}();
	return library;
}

} // namespace

FT_Face
OpenFace(const std::string& file, int index)
{
	std::lock_guard<std::mutex> lock(sOpenLock);
	FT_Face face = nullptr;
	if (FT_New_Face(Library(), file.c_str(), index, &face) != 0)
		return nullptr;
	return face;
}

void
SetFaceSize(SizedFace& face, int32 size64)
{
	if (face.size64 == size64)
		return;
	// At 72 dpi a point is one pixel, so 768 asks for 12 pixels; width 0 means the same as the
	// height.
	FT_Set_Char_Size(face.face, 0, size64, 72, 72);
	face.size64 = size64;
}

} // namespace BPrivate
