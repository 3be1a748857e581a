// BFont: a face (family and style) at a size. be_plain_font and be_bold_font
// are DejaVu Sans Book and Bold at 10, be_fixed_font DejaVu Sans Mono at 12;
// fontconfig's sans-serif and monospace stand in where DejaVu is missing. A
// character the face lacks is drawn from the first of fontconfig's fallback
// fonts that has it. A size in points is a size in pixels.
#ifndef _FONT_H
#define _FONT_H

#include <SupportDefs.h>

struct font_height {
	float ascent;
	float descent;
	float leading;
};

enum {
	B_FONT_FAMILY_AND_STYLE = 0x1,
	B_FONT_SIZE = 0x2,
	B_FONT_SHEAR = 0x4,
	B_FONT_ROTATION = 0x8,
	B_FONT_SPACING = 0x10,
	B_FONT_ENCODING = 0x20,
	B_FONT_FACE = 0x40,
	B_FONT_FLAGS = 0x80,
	B_FONT_ALL = 0xff
};

namespace BPrivate {
class FontFace;
}

class BFont {
public:
	// A copy of be_plain_font.
	BFont();
	BFont(const BFont* font);
	BFont(const BFont& font) = default;
	BFont& operator=(const BFont& font) = default;

	void SetSize(float size);
	float Size() const;

	// The advance of the UTF-8 text in pixels.
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void GetHeight(font_height* height) const;
	// For each of the first numChars UTF-8 characters, whether the face or
	// one of its fallback fonts has a glyph for it.
	void GetHasGlyphs(const char* string, int32 numChars, bool* hasArray) const;
	bool IsFixed() const;

	// Takes the parts of `font` that `mask` names.
	void SetTo(const BFont& font, uint32 mask);

	bool operator==(const BFont& other) const;
	bool operator!=(const BFont& other) const { return !(*this == other); }

	// The loaded face; the layer's drawing code uses it.
	BPrivate::FontFace& Face() const;

	// The layer's system fonts; faceKind is one of the FontFace kinds.
	constexpr BFont(int32 faceKind, float size) :
		fFaceKind(faceKind),
		fSize(size)
	{
	}

private:
	int32 fFaceKind;
	float fSize;
};

extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;

#endif
