/*
 * Shows one line of text, leaving colours and text drawing to ControlLook. Each setter only stores
 * its value and invalidates; fitting and alignment are worked out anew in Draw().
 */
#include "StringView.h"

#include "ControlLook.h"

#include <algorithm>

BStringView::BStringView(BRect frame, const char* name, const char* text,
	uint32 resizingMode, uint32 flags) :
	BView(frame, name, resizingMode, flags),
	fText(text != NULL ? text : ""),
	fAlignment(B_ALIGN_LEFT),
	fNarrowsToFit(true)
{
}

BStringView::~BStringView()
{
}

void
BStringView::SetText(const char* text)
{
	std::string newText = text != NULL ? text : "";
	// Setting the same text again causes no redraw.
	if (newText == fText)
		return;
	fText = newText;
	Invalidate();
}

const char*
BStringView::Text() const
{
	return fText.c_str();
}

void
BStringView::SetAlignment(alignment flag)
{
	fAlignment = flag;
	Invalidate();
}

alignment
BStringView::Alignment() const
{
	return fAlignment;
}

void
BStringView::SetNarrowsToFit(bool narrows)
{
	fNarrowsToFit = narrows;
	Invalidate();
}

void
BStringView::AttachedToWindow()
{
	BPrivate::ControlLook::AdoptParentColors(this);
}

// A frame may run past the parent, which clips it there: the text is fitted
// to, and aligned in, the part that shows.
void
BStringView::Draw(BRect)
{
	BRect shown = Bounds();
	if (Parent() != NULL) {
		// The parent's bounds in this view's coordinates. Only the sides are cut, so the text
		// keeps its height in the frame: bounds of 0 to 199 in a parent ending at 149 give 0 to
		// 149.
		const BRect parent = ConvertFromParent(Parent()->Bounds());
		shown.left = std::max(shown.left, parent.left);
		shown.right = std::min(shown.right, parent.right);
	}
	BPrivate::ControlLook::DrawLabel(this, fText.c_str(), shown, fAlignment,
		HighColor(), LowColor(), fNarrowsToFit);
}
