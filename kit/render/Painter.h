// The painter: draws on a framebuffer with a small state stack (origin,
// clip, colours, drawing mode, pen size). Coordinates are Be coordinates:
// a point is the centre of a Be pixel and rectangles include their edges;
// at the display's scale s a Be pixel is s × s framebuffer pixels, pens are
// s times as wide and text is drawn at s times its size. The clip and
// Damage() are framebuffer pixels.
#ifndef _PAINTER_H
#define _PAINTER_H

#include <GraphicsDefs.h>
#include <Rect.h>

#include "Framebuffer.h"

#include <vector>

namespace BPrivate {

class FontFace;

class Painter {
public:
	// Draws at the scale of the window that owns `buffer`.
	Painter(Framebuffer& buffer, int32 scale);

	void PushState();
	void PopState();
	// Added to every coordinate.
	void SetOrigin(BPoint origin);
	// Narrows the clip (framebuffer pixels).
	void ClipTo(PixelRect clip);
	void SetHighColor(rgb_color color);
	void SetLowColor(rgb_color color);
	void SetDrawingMode(drawing_mode mode);
	void SetPenSize(float size);

	void FillRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	void StrokeRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	void StrokeLine(BPoint start, BPoint end, const pattern& p = B_SOLID_HIGH);
	void FillEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillTriangle(
		BPoint a, BPoint b, BPoint c, const pattern& p = B_SOLID_HIGH);
	// UTF-8 text with its baseline starting at `where`; B_OP_COPY blends the
	// glyph coverage between the high and the low colour, B_OP_OVER between
	// the pixel there and the high colour. Returns the advance (Be units).
	float DrawString(FontFace& face, float size, const char* text, int32 length,
		BPoint where);
	// The pixels of `source`, drawn at `sourceScale`, with their top left
	// corner at `where`. At the painter's scale they are copied as they
	// are; at another scale each pixel takes the source's nearest one.
	void DrawPixels(const Framebuffer& source, int32 sourceScale, BPoint where);

	PixelRect Damage() const { return fDamage; }

private:
	struct State {
		BPoint origin;
		PixelRect clip;
		rgb_color high;
		rgb_color low;
		drawing_mode mode;
		float penSize;
	};

	PixelRect Pixels(BRect rect) const;
	// `dot` widened by the pen: the pen centred on it.
	PixelRect PenAround(PixelRect dot) const;
	// Fills [x0, x1) of row y, clipped.
	void FillSpan(int32 y, int32 x0, int32 x1, const pattern& p);
	void FillPixelRect(PixelRect rect, const pattern& p);
	void DrawGlyph(const struct Glyph& glyph, int32 x, int32 y);
	int32 PenWidth() const;

	Framebuffer& fBuffer;
	const int32 fScale;
	State fState;
	std::vector<State> fStack;
	PixelRect fDamage;
};

} // namespace BPrivate

#endif
