#include "Painter.h"

#include "FontFace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

namespace BPrivate {

namespace {

bool
PatternBit(const pattern& p, int32 x, int32 y)
{
	return (p.data[y & 7] >> (7 - (x & 7))) & 1;
}

bool
IsSolid(const pattern& p, uint8 value)
{
	return std::all_of(
		p.data, p.data + 8, [value](uint8 row) { return row == value; });
}

uint32
Blend(uint32 from, uint32 to, uint32 coverage)
{
	const uint32 inverse = 255 - coverage;
	uint32 result = 0xff000000u;
	for (int shift = 0; shift <= 16; shift += 8) {
		const uint32 a = from >> shift & 0xff;
		const uint32 b = to >> shift & 0xff;
		result |= ((a * inverse + b * coverage + 127) / 255) << shift;
	}
	return result;
}

// Every blend of the low colour towards the high one by coverage, which
// text in B_OP_COPY looks up for each pixel. Kept per thread and made again
// only when the colours change, which a run of cells or labels seldom does.
// A packed colour is never 0, so the first call always makes it.
const uint32*
CopyRamp(uint32 low, uint32 high)
{
	thread_local struct {
		uint32 low = 0;
		uint32 high = 0;
		uint32 colors[256];
	} ramp;
	if (ramp.low != low || ramp.high != high) {
		for (uint32 amount = 0; amount < 256; amount++)
			ramp.colors[amount] = Blend(low, high, amount);
		ramp.low = low;
		ramp.high = high;
	}
	return ramp.colors;
}

// A run of one colour. The C library's wide memset stores whole vectors at
// any optimisation level, where a plain loop over rows as short as a
// picker cell's is stored a pixel at a time; the few pixels of a rule's
// row cost less than the call.
void
FillPixels(uint32* pixels, size_t count, uint32 color)
{
	static_assert(sizeof(wchar_t) == sizeof(uint32));
	if (count < 8) {
		std::fill_n(pixels, count, color);
		return;
	}
	wmemset(reinterpret_cast<wchar_t*>(pixels), (wchar_t)color, count);
}

} // namespace

Painter::Painter(Framebuffer& buffer, int32 scale) :
	fBuffer(buffer),
	fScale(scale),
	fState{BPoint(0, 0), buffer.Bounds(), make_color(0, 0, 0),
		make_color(255, 255, 255), B_OP_COPY, 1.0f}
{
}

void
Painter::PushState()
{
	fStack.push_back(fState);
}

void
Painter::PopState()
{
	if (fStack.empty())
		return;
	fState = fStack.back();
	fStack.pop_back();
}

void
Painter::SetOrigin(BPoint origin)
{
	fState.origin = origin;
}

void
Painter::ClipTo(PixelRect clip)
{
	fState.clip = fState.clip.Intersect(clip);
}

void
Painter::SetHighColor(rgb_color color)
{
	fState.high = color;
}

void
Painter::SetLowColor(rgb_color color)
{
	fState.low = color;
}

void
Painter::SetDrawingMode(drawing_mode mode)
{
	fState.mode = mode;
}

void
Painter::SetPenSize(float size)
{
	fState.penSize = size;
}

// In Be pixels.
int32
Painter::PenWidth() const
{
	return std::max<int32>(1, (int32)std::lround(fState.penSize));
}

PixelRect
Painter::PenAround(PixelRect dot) const
{
	const int32 pen = PenWidth(), before = (pen - 1) / 2;
	const int32 after = pen - 1 - before;
	return PixelRect{dot.left - before * fScale, dot.top - before * fScale,
		dot.right + after * fScale, dot.bottom + after * fScale};
}

PixelRect
Painter::Pixels(BRect rect) const
{
	return ToPixelRect(
		rect.OffsetByCopy(fState.origin.x, fState.origin.y), fScale);
}

void
Painter::FillSpan(int32 y, int32 x0, int32 x1, const pattern& p)
{
	FillPixelRect(PixelRect{x0, y, x1, y + 1}, p);
}

void
Painter::FillPixelRect(PixelRect rect, const pattern& p)
{
	rect = rect.Intersect(fState.clip);
	if (rect.IsEmpty())
		return;
	const uint32 high = Framebuffer::Pack(fState.high);
	const uint32 low = Framebuffer::Pack(fState.low);
	const bool solid = IsSolid(p, 0xff) || IsSolid(p, 0);
	const uint32 solidColor = p.data[0] != 0 ? high : low;
	for (int32 y = rect.top; y < rect.bottom; y++) {
		uint32* row = fBuffer.Row(y);
		if (solid) {
			FillPixels(row + rect.left, rect.Width(), solidColor);
			continue;
		}
		for (int32 x = rect.left; x < rect.right; x++)
			row[x] = PatternBit(p, x / fScale, y / fScale) ? high : low;
	}
	fDamage = fDamage.Union(rect);
}

void
Painter::FillRect(BRect rect, const pattern& p)
{
	FillPixelRect(Pixels(rect), p);
}

void
Painter::DrawPixels(const Framebuffer& source, int32 sourceScale, BPoint where)
{
	const PixelRect target = Pixels(
		BRect(where.x, where.y, where.x + source.Width() / sourceScale - 1,
			where.y + source.Height() / sourceScale - 1));
	const PixelRect drawn = target.Intersect(fState.clip);
	if (drawn.IsEmpty())
		return;
	for (int32 y = drawn.top; y < drawn.bottom; y++) {
		uint32* row = fBuffer.Row(y) + drawn.left;
		const int32 sourceY = (y - target.top) * sourceScale / fScale;
		const uint32* from = source.Row(sourceY);
		if (sourceScale == fScale) {
			memcpy(row, from + (drawn.left - target.left),
				(size_t)drawn.Width() * sizeof(uint32));
			continue;
		}
		for (int32 x = drawn.left; x < drawn.right; x++)
			*row++ = from[(x - target.left) * sourceScale / fScale];
	}
	fDamage = fDamage.Union(drawn);
}

void
Painter::StrokeRect(BRect rect, const pattern& p)
{
	const PixelRect outer = Pixels(rect);
	if (outer.IsEmpty())
		return;
	const int32 pen =
		std::min({PenWidth() * fScale, outer.Width(), outer.Height()});
	FillPixelRect(
		PixelRect{outer.left, outer.top, outer.right, outer.top + pen}, p);
	FillPixelRect(
		PixelRect{outer.left, outer.bottom - pen, outer.right, outer.bottom},
		p);
	FillPixelRect(PixelRect{outer.left, outer.top + pen, outer.left + pen,
					  outer.bottom - pen},
		p);
	FillPixelRect(PixelRect{outer.right - pen, outer.top + pen, outer.right,
					  outer.bottom - pen},
		p);
}

void
Painter::StrokeLine(BPoint start, BPoint end, const pattern& p)
{
	// Bresenham between the two end Be pixels, both included; the pen
	// draws a square of its size centred on each.
	const PixelRect a = Pixels(BRect(start, start));
	const PixelRect b = Pixels(BRect(end, end));
	if (a.left == b.left || a.top == b.top) {
		// A straight rule covers one rectangle: grids and bevels are made
		// of them, so they take one fill instead of one per pixel.
		FillPixelRect(PenAround(a.Union(b)), p);
		return;
	}
	int32 x = a.left / fScale, y = a.top / fScale;
	const int32 endX = b.left / fScale, endY = b.top / fScale;
	const int32 dx = std::abs(endX - x), dy = -std::abs(endY - y);
	const int32 stepX = x < endX ? 1 : -1, stepY = y < endY ? 1 : -1;
	int32 error = dx + dy;
	while (true) {
		FillPixelRect(PenAround(PixelRect{x * fScale, y * fScale,
						  (x + 1) * fScale, (y + 1) * fScale}),
			p);
		if (x == endX && y == endY)
			break;
		const int32 doubled = 2 * error;
		if (doubled >= dy) {
			error += dy;
			x += stepX;
		}
		if (doubled <= dx) {
			error += dx;
			y += stepY;
		}
	}
}

namespace {

// The pixels [x0, x1) of row y inside the ellipse that fills `bounds`
// (pixel edges), or false when the row misses it.
bool
EllipseSpan(PixelRect bounds, int32 y, int32* x0, int32* x1)
{
	const float cx = (bounds.left + bounds.right) / 2.0f;
	const float cy = (bounds.top + bounds.bottom) / 2.0f;
	const float rx = bounds.Width() / 2.0f, ry = bounds.Height() / 2.0f;
	if (rx <= 0 || ry <= 0)
		return false;
	const float dy = (y + 0.5f - cy) / ry;
	if (std::fabs(dy) > 1)
		return false;
	const float half = rx * std::sqrt(1 - dy * dy);
	*x0 = (int32)std::ceil(cx - half - 0.5f);
	*x1 = (int32)std::floor(cx + half - 0.5f) + 1;
	return *x0 < *x1;
}

} // namespace

void
Painter::FillEllipse(BRect rect, const pattern& p)
{
	const PixelRect bounds = Pixels(rect);
	for (int32 y = bounds.top; y < bounds.bottom; y++) {
		int32 x0, x1;
		if (EllipseSpan(bounds, y, &x0, &x1))
			FillSpan(y, x0, x1, p);
	}
}

void
Painter::StrokeEllipse(BRect rect, const pattern& p)
{
	const PixelRect bounds = Pixels(rect);
	const int32 pen = PenWidth() * fScale;
	const PixelRect inner{bounds.left + pen, bounds.top + pen,
		bounds.right - pen, bounds.bottom - pen};
	for (int32 y = bounds.top; y < bounds.bottom; y++) {
		int32 x0, x1, i0, i1;
		if (!EllipseSpan(bounds, y, &x0, &x1))
			continue;
		if (inner.IsEmpty() || !EllipseSpan(inner, y, &i0, &i1)) {
			FillSpan(y, x0, x1, p);
			continue;
		}
		// Keep the outline closed where the inner row is as wide as the
		// outer one would leave a gap.
		FillSpan(y, x0, std::max(i0, x0 + 1), p);
		FillSpan(y, std::min(i1, x1 - 1), x1, p);
	}
}

namespace {

const float kEpsilon = 1e-3f;

// Where the row at height y crosses the triangle `v`: false when it misses.
bool
TriangleSpan(const BPoint v[3], float y, float* left, float* right)
{
	*left = 1e30f;
	*right = -1e30f;
	for (int i = 0; i < 3; i++) {
		const BPoint& p0 = v[i];
		const BPoint& p1 = v[(i + 1) % 3];
		const float low = std::min(p0.y, p1.y);
		const float high = std::max(p0.y, p1.y);
		if (y < low - kEpsilon || y > high + kEpsilon)
			continue;
		if (high - low < kEpsilon) {
			*left = std::min({*left, p0.x, p1.x});
			*right = std::max({*right, p0.x, p1.x});
			continue;
		}
		const float x = p0.x + (y - p0.y) * (p1.x - p0.x) / (p1.y - p0.y);
		*left = std::min(*left, x);
		*right = std::max(*right, x);
	}
	return *left <= *right;
}

} // namespace

void
Painter::FillTriangle(BPoint a, BPoint b, BPoint c, const pattern& p)
{
	// A Be point (origin added) lies at the centre of its Be pixel's s × s
	// pixels; every pixel whose centre lies within `grow` of the triangle is
	// filled, so that a corner's Be pixel is covered whole.
	const BPoint o = fState.origin;
	const float s = (float)fScale, grow = (s - 1) / 2;
	const auto place = [&](BPoint point) {
		return BPoint((point.x + o.x + 0.5f) * s - 0.5f,
			(point.y + o.y + 0.5f) * s - 0.5f);
	};
	const BPoint v[3] = {place(a), place(b), place(c)};
	const float top = std::min({v[0].y, v[1].y, v[2].y});
	const float bottom = std::max({v[0].y, v[1].y, v[2].y});
	const float reach = grow + kEpsilon;
	for (int32 y = (int32)std::ceil(top - reach);
		 y <= (int32)std::floor(bottom + reach); y++) {
		float left, right;
		if (TriangleSpan(v, std::clamp((float)y, top, bottom), &left, &right))
			FillSpan(y, (int32)std::ceil(left - reach),
				(int32)std::floor(right + reach) + 1, p);
	}
}

float
Painter::DrawString(
	FontFace& face, float size, const char* text, int32 length, BPoint where)
{
	thread_local std::vector<GlyphCache::Entry> glyphs;
	// The glyphs are rendered at the scaled size, so text stays sharp.
	face.GetGlyphs(text, length, size * fScale, glyphs);
	const BPoint pen = where + fState.origin;
	const int32 baseline = (int32)std::floor(pen.y * fScale + 0.5f);
	int32 x = (int32)std::floor(pen.x * fScale + 0.5f);
	const int32 start = x;
	for (const GlyphCache::Entry& glyph : glyphs) {
		DrawGlyph(*glyph, x + glyph->left, baseline - glyph->top);
		x += glyph->advance;
	}
	// The glyphs are not held past the drawing.
	glyphs.clear();
	return (float)(x - start) / fScale;
}

void
Painter::DrawGlyph(const Glyph& glyph, int32 left, int32 top)
{
	const PixelRect box =
		PixelRect{left, top, left + glyph.width, top + glyph.rows}.Intersect(
			fState.clip);
	if (box.IsEmpty())
		return;
	const uint32 high = Framebuffer::Pack(fState.high);
	const uint32 low = Framebuffer::Pack(fState.low);
	const bool over = fState.mode == B_OP_OVER;
	const uint32* ramp = over ? nullptr : CopyRamp(low, high);
	for (int32 y = box.top; y < box.bottom; y++) {
		const uint8* coverage =
			glyph.coverage + (ptrdiff_t)(y - top) * glyph.pitch - left;
		uint32* row = fBuffer.Row(y);
		if (!over) {
			// A select, not a branch: strokes and gaps alternate too often
			// for a branch to be predicted.
			for (int32 x = box.left; x < box.right; x++)
				row[x] = coverage[x] != 0 ? ramp[coverage[x]] : row[x];
			continue;
		}
		for (int32 x = box.left; x < box.right; x++) {
			const uint32 amount = coverage[x];
			if (amount != 0)
				row[x] = amount == 255 ? high : Blend(row[x], high, amount);
		}
	}
	fDamage = fDamage.Union(box);
}

} // namespace BPrivate
