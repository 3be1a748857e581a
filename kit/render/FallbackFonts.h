// The fonts that fontconfig sorts after a face for the face's own request,
// asked one character at a time for the characters the face lacks. The
// sorted list is made at the first such character and each font is opened
// at the first character drawn from it, so that start-up pays for neither.
// It has no lock of its own: its face's lock guards every call.
#ifndef _FALLBACK_FONTS_H
#define _FALLBACK_FONTS_H

#include <SupportDefs.h>

#include "FreeTypeLibrary.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _FcPattern FcPattern;
typedef struct _FcCharSet FcCharSet;

namespace BPrivate {

class FallbackFonts {
public:
	// `request` makes the face's request after fontconfig's substitutions
	// (which sets fontconfig up), at the first character asked.
	explicit FallbackFonts(std::function<FcPattern*()> request);
	FallbackFonts(const FallbackFonts&) = delete;
	FallbackFonts& operator=(const FallbackFonts&) = delete;

	// The first font in fontconfig's order that has a glyph for the code
	// point, or null: none has, or it is a control character, which stands
	// for no picture (a few symbol fonts map some anyway).
	SizedFace* FaceFor(uint32 codePoint);

private:
	struct Font {
		FcCharSet* charset; // null once the font fails to open
		SizedFace face; // opened at its first character
	};

	void Sort();
	int32 Choose(uint32 codePoint);
	bool HasGlyph(Font& font, uint32 codePoint);

	std::function<FcPattern*()> fRequest; // empty once sorted
	std::vector<Font> fFonts;
	// Index into fFonts, or -1, for each code point asked so far.
	std::unordered_map<uint32, int32> fChoices;
};

} // namespace BPrivate

#endif
