/*
 * Breaks text into lines when something changes and draws from the stored result. Each entry of
 * fLines is a start and length in fText, not a copy, so BreakLines() has to follow a change of
 * text, font or text rectangle before the lines are used again. Measuring uses fFont while drawing
 * uses the view's font, so the two are set together.
 */
#include "TextView.h"

#include "ControlLook.h"
#include "WindowPrivate.h"

#include <algorithm>
#include <cmath>

BTextView::BTextView(BRect frame, const char* name, BRect textRect,
	uint32 resizingMode, uint32 flags) :
	BView(frame, name, resizingMode, flags),
	fTextRect(textRect),
	fFont(be_plain_font),
	fColor(make_color(0, 0, 0)),
	fEditable(true),
	fSelectable(true)
{
	SetFont(&fFont);
	BreakLines();
}

BTextView::~BTextView()
{
}

void
BTextView::SetText(const char* text)
{
	fText = text != NULL ? text : "";
	// The old entries still point into the previous text, and could reach past the end of a
	// shorter one.
	BreakLines();
	Invalidate();
}

const char*
BTextView::Text() const
{
	return fText.c_str();
}

void
BTextView::SetFontAndColor(
	const BFont* font, uint32 mode, const rgb_color* color)
{
	if (font != NULL) {
		fFont.SetTo(*font, mode);
		SetFont(&fFont);
	}
	if (color != NULL)
		fColor = *color;
	BreakLines();
	Invalidate();
}

void
BTextView::GetFontAndColor(BFont* font, rgb_color* color) const
{
	if (font != NULL)
		*font = fFont;
	if (color != NULL)
		*color = fColor;
}

void
BTextView::MakeEditable(bool editable)
{
	fEditable = editable;
}

bool
BTextView::IsEditable() const
{
	return fEditable;
}

void
BTextView::MakeSelectable(bool selectable)
{
	fSelectable = selectable;
}

bool
BTextView::IsSelectable() const
{
	return fSelectable;
}

void
BTextView::SetTextRect(BRect textRect)
{
	fTextRect = textRect;
	BreakLines();
	Invalidate();
}

BRect
BTextView::TextRect() const
{
	return fTextRect;
}

int32
BTextView::CountLines() const
{
	return (int32)fLines.size();
}

float
BTextView::LineHeight() const
{
	font_height height;
	fFont.GetHeight(&height);
	// Rounded up so that lines lie whole pixels apart: 9.3 + 2.6 + 0.5 is 12.4 and gives 13.
	return std::ceil(height.ascent + height.descent + height.leading);
}

float
BTextView::TextHeight() const
{
	return LineHeight() * CountLines();
}

float
BTextView::LineWidth(int32 index) const
{
	if (index < 0 || index >= CountLines())
		return 0;
	const Line& line = fLines[index];
	return DrawnWidth(fText.c_str() + line.start, line.length);
}

int32
BTextView::OffsetAt(int32 index) const
{
	if (index < 0)
		return 0;
	if (index >= CountLines())
		return (int32)fText.size();
	return (int32)fLines[index].start;
}

// Lines are measured as the painter draws them, at the display's scale.
float
BTextView::DrawnWidth(const char* text, size_t length) const
{
	return BPrivate::ControlLook::DrawnWidth(
		fFont, text, (int32)length, BPrivate::ScaleOf(this));
}

void
BTextView::BreakLines()
{
	fLines.clear();
	size_t start = 0;
	for (;;) {
		// "a\n\nb" gives three lines, the middle one empty. "a\n" gives one, and so does an empty
		// text, so there is at least one line.
		size_t end = fText.find('\n', start);
		if (end == std::string::npos) {
			// Text ending in a line break has no empty line after it.
			if (start < fText.size() || fLines.empty())
				BreakParagraph(start, fText.size());
			return;
		}
		BreakParagraph(start, end);
		start = end + 1;
	}
}

// Breaks [start, end) between words wherever it is wider than the text
// rectangle; a word wider than that stands on a line of its own.
void
BTextView::BreakParagraph(size_t start, size_t end)
{
	// A rectangle from 0 to 99 has a Width() of 99 but covers 100 pixels.
	float room = fTextRect.Width() + 1;
	const char* text = fText.c_str();
	size_t first = fLines.size();
	while (end - start > 0 && DrawnWidth(text + start, end - start) > room) {
		size_t cut = start;
		// Moves the cut to the last space that still fits. With room for 10 equal characters, "the
		// quick brown fox" has spaces at 3, 9 and 15; 9 fits and 15 does not, so the lines are
		// "the quick" and "brown fox". When no space is left, find() gives npos, which is not
		// below `end`.
		for (size_t space = fText.find(' ', start + 1);
			 space < end && DrawnWidth(text + start, space - start) <= room;
			 space = fText.find(' ', space + 1)) {
			cut = space;
		}
		// Not even the first word fits, so the cut goes to the space after it or to the end. It is
		// then always past `start`, without which the outer loop would not finish.
		if (cut == start)
			cut = std::min(fText.find(' ', start + 1), end);
		fLines.push_back(Line{start, cut - start});
		start = cut;
		// Spaces at a break belong to neither line, so the next one starts flush with a word.
		while (start < end && fText[start] == ' ')
			start++;
	}
	// An empty paragraph still gets its line, but one whose remaining spaces were just skipped
	// gets no extra empty one.
	if (start < end || fLines.size() == first)
		fLines.push_back(Line{start, end - start});
}

void
BTextView::AttachedToWindow()
{
	// Widths depend on the display's scale, so breaks made before the view had a window may no
	// longer fit.
	BreakLines();
}

void
BTextView::Draw(BRect)
{
	font_height height;
	fFont.GetHeight(&height);
	SetDrawingMode(B_OP_COPY);
	SetHighColor(fColor);
	SetLowColor(ViewColor());
	float lineHeight = LineHeight();
	for (int32 i = 0; i < CountLines(); i++) {
		const Line& line = fLines[i];
		// The ascent leads from the line's top to its baseline. With a top of 0, a line height of
		// 13 and an ascent of 9.3, the baselines are 10, 23 and so on.
		float baseline =
			fTextRect.top + i * lineHeight + std::ceil(height.ascent);
		DrawString(fText.c_str() + line.start, (int32)line.length,
			BPoint(fTextRect.left, baseline));
	}
}
