#include "FallbackFonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace BPrivate {

namespace {

bool
IsControlCharacter(uint32 codePoint)
{
	return codePoint < 0x20 || (codePoint >= 0x7f && codePoint < 0xa0);
}

} // namespace

FallbackFonts::FallbackFonts(std::function<FcPattern*()> request) :
	fRequest(std::move(request))
{
}

SizedFace*
FallbackFonts::FaceFor(uint32 codePoint)
{
	if (IsControlCharacter(codePoint))
		return nullptr;
	auto found = fChoices.find(codePoint);
	if (found == fChoices.end())
		found = fChoices.emplace(codePoint, Choose(codePoint)).first;
	return found->second < 0 ? nullptr : &fFonts[found->second].face;
}

// Fontconfig's order for the request, trimmed to the fonts that add
// characters to those before them; bitmap fonts cannot draw at every size.
void
FallbackFonts::Sort()
{
	FcPattern* pattern = fRequest();
	fRequest = nullptr;
	FcResult result;
	FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
	FcPatternDestroy(pattern);
	if (sorted == nullptr)
		return;
	for (int i = 0; i < sorted->nfont; i++) {
		FcPattern* font = sorted->fonts[i];
		FcChar8* file = nullptr;
		FcCharSet* charset = nullptr;
		FcBool scalable = FcTrue;
		int index = 0;
		FcPatternGetBool(font, FC_SCALABLE, 0, &scalable);
		FcPatternGetInteger(font, FC_INDEX, 0, &index);
		if (!scalable
			|| FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch
			|| FcPatternGetCharSet(font, FC_CHARSET, 0, &charset)
				!= FcResultMatch)
			continue;
		fFonts.push_back(Font{FcCharSetCopy(charset),
			SizedFace{nullptr, 0, (const char*)file, index}});
	}
	FcFontSetDestroy(sorted);
}

int32
FallbackFonts::Choose(uint32 codePoint)
{
	if (fRequest)
		Sort();
	for (size_t i = 0; i < fFonts.size(); i++) {
		if (HasGlyph(fFonts[i], codePoint))
			return (int32)i;
	}
	return -1;
}

// Fontconfig's character set says whether to open the font at all; the
// face's own character map has the last word.
bool
FallbackFonts::HasGlyph(Font& font, uint32 codePoint)
{
	if (font.charset == nullptr || !FcCharSetHasChar(font.charset, codePoint))
		return false;
	if (font.face.face == nullptr) {
		font.face.face = OpenFace(font.face.file, font.face.index);
		if (font.face.face == nullptr) {
			FcCharSetDestroy(font.charset);
			font.charset = nullptr;
			return false;
		}
	}
	return FT_Get_Char_Index(font.face.face, codePoint) != 0;
}

} // namespace BPrivate
