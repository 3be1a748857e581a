/*
 * Measures text for a font that holds no more than a face kind and a size. Each query looks the
 * face up through Face() and passes the size where it matters, so a changed field takes effect at
 * the next call and copies share no state of their own.
 */
#include <Font.h>

#include "FontFace.h"

#include <Utf8.h>

#include <cstring>

using BPrivate::FontFace;

namespace {

// Constant-initialised, like the pointers below, so static objects in other source files can use
// them whatever the order of initialisation.
constexpr BFont kPlainFont(BPrivate::kPlainFace, 10);
constexpr BFont kBoldFont(BPrivate::kBoldFace, 10);
constexpr BFont kFixedFont(BPrivate::kFixedFace, 12);

} // namespace

const BFont* be_plain_font = &kPlainFont;
const BFont* be_bold_font = &kBoldFont;
const BFont* be_fixed_font = &kFixedFont;

BFont::BFont() :
	BFont(kPlainFont)
{
}

BFont::BFont(const BFont* font) :
	BFont(font != NULL ? *font : kPlainFont)
{
}

void
BFont::SetSize(float size)
{
	fSize = size;
}

float
BFont::Size() const
{
	return fSize;
}

float
BFont::StringWidth(const char* string) const
{
	return string != NULL ? StringWidth(string, strlen(string)) : 0;
}

float
BFont::StringWidth(const char* string, int32 length) const
{
	if (string == NULL || length <= 0)
		return 0;
	// The length counts bytes and strnlen stops at the terminator, so a length of 10 on "abc"
	// measures 3 bytes.
	return Face().StringWidth(string, strnlen(string, length), fSize);
}

void
BFont::GetHeight(font_height* height) const
{
	const BPrivate::FaceMetrics metrics = Face().Metrics(fSize);
	*height = font_height{metrics.ascent, metrics.descent, metrics.leading};
}

void
BFont::GetHasGlyphs(const char* string, int32 numChars, bool* hasArray) const
{
	const char* end = string + strlen(string);
	// Entries beyond the text's last character are left as they were: "ab" with numChars 5 sets
	// only two.
	for (int32 i = 0; i < numChars && string < end; i++) {
		// A byte that starts no character is one the face has no glyph
		// for: drawing shows U+FFFD in its place.
		uint32 codePoint;
		int32 count;
		if (BPrivate::DecodeUtf8(string, end - string, &codePoint, &count)) {
			hasArray[i] = Face().HasGlyph(codePoint);
			string += count;
		} else {
			hasArray[i] = false;
			string++;
		}
	}
}

bool
BFont::IsFixed() const
{
	return Face().IsFixed();
}

void
BFont::SetTo(const BFont& font, uint32 mask)
{
	// Either bit copies the same field, since family, style and face are one value here.
	if (mask & (B_FONT_FAMILY_AND_STYLE | B_FONT_FACE))
		fFaceKind = font.fFaceKind;
	if (mask & B_FONT_SIZE)
		fSize = font.fSize;
}

bool
BFont::operator==(const BFont& other) const
{
	return fFaceKind == other.fFaceKind && fSize == other.fSize;
}

FontFace&
BFont::Face() const
{
	return FontFace::Get(fFaceKind);
}
