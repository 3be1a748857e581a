#include "FontFace.h"

#include <Utf8.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace BPrivate {

namespace {

struct FaceRequest {
	const char* family;
	const char* fallback;
	int weight;
};

const FaceRequest kRequests[] = {
	{"DejaVu Sans", "sans-serif", FC_WEIGHT_BOOK},
	{"DejaVu Sans", "sans-serif", FC_WEIGHT_BOLD},
	{"DejaVu Sans Mono", "monospace", FC_WEIGHT_BOOK},
};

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

// The file fontconfig picks for the request (DejaVu first, then the generic
// family), and the face index in it.
std::string
MatchFile(const FaceRequest& request, int* index)
{
	FcPattern* pattern = FcPatternCreate();
	FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)request.family);
	FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)request.fallback);
	FcPatternAddInteger(pattern, FC_WEIGHT, request.weight);
	FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result;
	FcPattern* match = FcFontMatch(nullptr, pattern, &result);
	std::string file;
	FcChar8* path = nullptr;
	if (match != nullptr
		&& FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
		file = (const char*)path;
		if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
			*index = 0;
	}
	if (match != nullptr)
		FcPatternDestroy(match);
	FcPatternDestroy(pattern);
	return file;
}

int32
Size64(float size)
{
	return std::max<int32>(1, (int32)std::lround(size * 64));
}

const uint32 kReplacementCharacter = 0xfffd;

// The code point drawn for the character at `text`, which is advanced past
// it. A byte that starts no well-formed character (a surrogate and an
// overlong form included) is drawn as U+FFFD on its own, so that the text
// after it still shows.
uint32
NextCodePoint(const char*& text, const char* end)
{
	uint32 codePoint;
	int32 count;
	if (!DecodeUtf8(text, end - text, &codePoint, &count)) {
		codePoint = kReplacementCharacter;
		count = 1;
	}
	text += count;
	return codePoint;
}

} // namespace

FontFace&
FontFace::Get(int32 kind)
{
	// Built once, kept to the end of the process (window threads may
	// draw while it exits).
	static FontFace* faces[] = {new FontFace(kPlainFace),
		new FontFace(kBoldFace), new FontFace(kFixedFace)};
	if (kind < kPlainFace || kind > kFixedFace)
		kind = kPlainFace;
	return *faces[kind];
}

FontFace::FontFace(int32 kind) :
	fFace(nullptr),
	fCurrentSize64(0)
{
	int index = 0;
	fFile = MatchFile(kRequests[kind], &index);
	if (fFile.empty()
		|| FT_New_Face(Library(), fFile.c_str(), index, &fFace) != 0) {
		fprintf(stderr, "cannot load the font %s (%s)\n",
			kRequests[kind].family, fFile.c_str());
		abort();
	}
}

void
FontFace::GetGlyphs(const char* text, int32 length, float size,
	std::vector<const Glyph*>& glyphs)
{
	const int32 size64 = Size64(size);
	const char* end = text + length;
	std::lock_guard<std::mutex> lock(fLock);
	while (text < end)
		glyphs.push_back(&GlyphLocked(NextCodePoint(text, end), size64));
}

float
FontFace::StringWidth(const char* text, int32 length, float size)
{
	const int32 size64 = Size64(size);
	const char* end = text + length;
	int32 width = 0;
	std::lock_guard<std::mutex> lock(fLock);
	while (text < end)
		width += GlyphLocked(NextCodePoint(text, end), size64).advance;
	return width;
}

const Glyph&
FontFace::GlyphLocked(uint32 codePoint, int32 size64)
{
	const uint64 key = (uint64)size64 << 32 | codePoint;
	auto found = fGlyphs.find(key);
	if (found != fGlyphs.end())
		return found->second;

	Glyph& glyph = fGlyphs[key];
	if (fCurrentSize64 != size64) {
		FT_Set_Char_Size(fFace, 0, size64, 72, 72);
		fCurrentSize64 = size64;
	}
	if (FT_Load_Char(fFace, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT)
		!= 0)
		return glyph;
	const FT_GlyphSlot slot = fFace->glyph;
	const FT_Bitmap& bitmap = slot->bitmap;
	glyph.left = slot->bitmap_left;
	glyph.top = slot->bitmap_top;
	glyph.width = (int32)bitmap.width;
	glyph.rows = (int32)bitmap.rows;
	glyph.advance = (int32)((slot->advance.x + 32) >> 6);
	glyph.coverage.resize((size_t)glyph.width * glyph.rows);
	for (int32 y = 0; y < glyph.rows; y++) {
		const uint8* row = bitmap.buffer + (ptrdiff_t)y * bitmap.pitch;
		std::copy(row, row + glyph.width,
			glyph.coverage.begin() + (ptrdiff_t)y * glyph.width);
	}
	return glyph;
}

FaceMetrics
FontFace::Metrics(float size) const
{
	const float scale = size / fFace->units_per_EM;
	const float ascent = fFace->ascender * scale;
	const float descent = -fFace->descender * scale;
	return FaceMetrics{ascent, descent,
		std::max(0.0f, fFace->height * scale - ascent - descent)};
}

bool
FontFace::HasGlyph(uint32 codePoint) const
{
	std::lock_guard<std::mutex> lock(fLock);
	return FT_Get_Char_Index(fFace, codePoint) != 0;
}

bool
FontFace::IsFixed() const
{
	return FT_IS_FIXED_WIDTH(fFace);
}

} // namespace BPrivate
