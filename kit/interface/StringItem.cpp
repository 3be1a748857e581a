/*
 * Draws a string as a list row, indented by its outline level. Update derives the row's height
 * from the font; DrawItem paints inside the frame it is given.
 */
#include "StringItem.h"

#include <View.h>

#include "ControlLook.h"

namespace {

const float kVerticalPadding = 2;
const float kTextInset = 4;
const float kOutlineIndent = 10;

} // namespace

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded) :
	BListItem(outlineLevel, expanded),
	fText(text != NULL ? text : "")
{
}

BStringItem::~BStringItem()
{
}

const char*
BStringItem::Text() const
{
	return fText.c_str();
}

void
BStringItem::SetText(const char* text)
{
	fText = text != NULL ? text : "";
}

void
BStringItem::Update(BView* owner, const BFont* font)
{
	// The base class goes first, since the padding is added to the height it leaves.
	BListItem::Update(owner, font);
	SetHeight(Height() + kVerticalPadding);
}

void
BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	using namespace BPrivate::ControlLook;
	if (IsSelected() || complete)
		DrawListRowBackground(owner, frame, IsSelected());
	BRect text = frame;
	// At level 2 the text starts 4 + 2 * 10 = 24 in from the row's left edge.
	text.left += kTextInset + OutlineLevel() * kOutlineIndent;
	DrawLabel(owner, fText.c_str(), text, B_ALIGN_LEFT, TextColor(),
		IsSelected() ? ListSelectionColor() : ListBackgroundColor());
}
