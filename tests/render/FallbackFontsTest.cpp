// The fallback fonts of a request: fontconfig's order, one character at a
// time, never a control character.
#include "PlainRequest.h"
#include "FallbackFonts.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

using BPrivate::FallbackFonts;
using BPrivate::SizedFace;

namespace {

// The family of the first font in fontconfig's order for the request whose
// character set has the code point.
std::string
FirstFamilyWith(uint32 codePoint)
{
	FcPattern* request = PlainRequest();
	FcResult result;
	FcFontSet* sorted = FcFontSort(nullptr, request, FcTrue, nullptr, &result);
	std::string family;
	for (int i = 0; sorted != nullptr && i < sorted->nfont; i++) {
		FcCharSet* charset = nullptr;
		FcChar8* name = nullptr;
		if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset)
				== FcResultMatch
			&& FcCharSetHasChar(charset, codePoint)
			&& FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &name)
				== FcResultMatch) {
			family = (const char*)name;
			break;
		}
	}
	if (sorted != nullptr)
		FcFontSetDestroy(sorted);
	FcPatternDestroy(request);
	return family;
}

} // namespace

TEST(FallbackFonts, ACharacterComesFromTheFirstFontInFontconfigsOrder)
{
	FallbackFonts fallbacks(PlainRequest);
	for (uint32 codePoint : {0x4e00u, 0xac00u, 0xa000u, 0x0c05u}) {
		SizedFace* face = fallbacks.FaceFor(codePoint);
		ASSERT_NE(face, nullptr) << std::hex << codePoint;
		EXPECT_NE(FT_Get_Char_Index(face->face, codePoint), 0u);
		EXPECT_EQ(face->face->family_name, FirstFamilyWith(codePoint));
		EXPECT_EQ(fallbacks.FaceFor(codePoint), face) << "asked once";
	}
}

TEST(FallbackFonts, NoFaceForAControlOrACharacterNoFontHas)
{
	FallbackFonts fallbacks(PlainRequest);
	ASSERT_FALSE(FirstFamilyWith(0x0085).empty())
		<< "a font that maps a control character";
	EXPECT_EQ(fallbacks.FaceFor(0x0085), nullptr);
	EXPECT_EQ(fallbacks.FaceFor(0x0001), nullptr);
	EXPECT_EQ(fallbacks.FaceFor(0x0378), nullptr); // unassigned
	EXPECT_EQ(fallbacks.FaceFor(0xe000), nullptr); // private use
}
