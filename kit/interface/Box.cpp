#include "Box.h"

#include <cmath>

#include "ControlLook.h"

namespace {

// Where the label starts, and the gap left in the line on each side of it.
const float kLabelLeft = 10;
const float kLabelGap = 3;

} // namespace

BBox::BBox(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	border_style border) :
	BView(frame, name, resizingMode, flags),
	fBorder(border)
{
}

BBox::~BBox()
{
}

void
BBox::SetBorder(border_style border)
{
	fBorder = border;
	Invalidate();
}

border_style
BBox::Border() const
{
	return fBorder;
}

void
BBox::SetLabel(const char* label)
{
	fLabel = label != NULL ? label : "";
	Invalidate();
}

const char*
BBox::Label() const
{
	return fLabel.empty() ? NULL : fLabel.c_str();
}

void
BBox::AttachedToWindow()
{
	BPrivate::ControlLook::AdoptParentColors(this);
}

void
BBox::Draw(BRect)
{
	using namespace BPrivate::ControlLook;
	BRect bounds = Bounds();
	if (fLabel.empty()) {
		DrawBoxBorder(this, bounds, fBorder);
		return;
	}
	// The top line runs through the middle of the label's line of text.
	font_height height;
	GetFontHeight(&height);
	float textHeight = std::ceil(height.ascent + height.descent);
	float labelLeft = bounds.left + kLabelLeft;
	float labelRight = labelLeft + std::ceil(StringWidth(fLabel.c_str()));
	BRect border = bounds;
	border.top += std::floor(textHeight / 2);
	DrawBoxBorder(
		this, border, fBorder, labelLeft - kLabelGap, labelRight + kLabelGap);
	DrawBoxLabel(this, fLabel.c_str(), BPoint(labelLeft, bounds.top));
}
