/*
 * Wraps a target view in a border and optional scroll bars. The view's own frame is derived from
 * the target's before the base class is built; the target then moves inside the border and the
 * bars are set along its right and bottom edges. The bars start with the range 0 to 0, so they
 * scroll nothing until a range is set on them.
 */
#include "ScrollView.h"

#include <ScrollBar.h>

#include "ControlLook.h"

namespace {

float
BorderSize(border_style border)
{
	switch (border) {
		case B_FANCY_BORDER:
			return 2;
		case B_PLAIN_BORDER:
			return 1;
		default:
			return 0;
	}
}

// A bar lies over the inner line of a border, so that its own outline
// serves as that line; with no border it needs a pixel more.
float
BarGrowth(border_style border)
{
	// A fancy border gives 2 + 14 = 16, a plain one 15 and none 15.
	return BorderSize(border) > 0 ? BorderSize(border) + B_V_SCROLL_BAR_WIDTH
								  : B_V_SCROLL_BAR_WIDTH + 1;
}

BRect
FrameAround(BView* target, bool horizontal, bool vertical, border_style border)
{
	float size = BorderSize(border);
	// A negative inset grows the frame by the border on each side. The border is then taken off
	// the growth below, as it is already counted: a bar adds 14 with a border, 15 without.
	BRect frame = target->Frame().InsetByCopy(-size, -size);
	if (vertical)
		frame.right += BarGrowth(border) - size;
	if (horizontal)
		frame.bottom += BarGrowth(border) - size;
	return frame;
}

} // namespace

BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode,
	uint32 flags, bool horizontal, bool vertical, border_style border) :
	BView(FrameAround(target, horizontal, vertical, border), name, resizingMode,
		flags | B_WILL_DRAW | B_FRAME_EVENTS),
	fTarget(target),
	fHorizontal(NULL),
	fVertical(NULL),
	fBorder(border),
	fHighlighted(false)
{
	SetViewColor(BPrivate::ControlLook::PanelColor());
	float size = BorderSize(border);
	float overlap = size > 0 ? 1 : 0;
	// The move must come before Frame() is read again below, since the bars are placed from the
	// target's final position.
	target->MoveTo(size, size);
	AddChild(target);
	BRect inner = target->Frame();
	if (vertical) {
		// The frame is one pixel longer at each end when there is a border, so the bar's outline
		// covers the border line there.
		fVertical = new BScrollBar(
			BRect(inner.right + 1, inner.top - overlap,
				inner.right + 1 + B_V_SCROLL_BAR_WIDTH, inner.bottom + overlap),
			"_VSB_", target, 0, 0, B_VERTICAL);
		AddChild(fVertical);
	}
	if (horizontal) {
		fHorizontal = new BScrollBar(
			BRect(inner.left - overlap, inner.bottom + 1, inner.right + overlap,
				inner.bottom + 1 + B_H_SCROLL_BAR_HEIGHT),
			"_HSB_", target, 0, 0, B_HORIZONTAL);
		AddChild(fHorizontal);
	}
}

BScrollView::~BScrollView()
{
}

BScrollBar*
BScrollView::ScrollBar(orientation direction) const
{
	// NULL when the bar was not asked for at construction.
	return direction == B_VERTICAL ? fVertical : fHorizontal;
}

BView*
BScrollView::Target() const
{
	return fTarget;
}

border_style
BScrollView::Border() const
{
	return fBorder;
}

void
BScrollView::SetBorderHighlighted(bool highlighted)
{
	if (highlighted == fHighlighted)
		return;
	fHighlighted = highlighted;
	Invalidate();
}

bool
BScrollView::IsBorderHighlighted() const
{
	return fHighlighted;
}

void
BScrollView::Draw(BRect)
{
	BPrivate::ControlLook::DrawSunkenBorder(
		this, Bounds(), fBorder, fHighlighted);
}
