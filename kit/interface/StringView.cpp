#include "StringView.h"

#include "ControlLook.h"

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

void
BStringView::Draw(BRect)
{
	BPrivate::ControlLook::DrawLabel(this, fText.c_str(), Bounds(), fAlignment,
		HighColor(), LowColor(), fNarrowsToFit);
}
