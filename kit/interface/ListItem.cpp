/*
 * Holds a row's size and state as plain values. Nothing here redraws, so whoever changes a row
 * must invalidate it; the size is 0 until Update or the setters fill it in.
 */
#include "ListItem.h"

#include <Font.h>
#include <View.h>

#include <cmath>

BListItem::BListItem(uint32 outlineLevel, bool expanded) :
	fOutlineLevel(outlineLevel),
	fExpanded(expanded),
	fSelected(false),
	fHeight(0),
	fWidth(0)
{
}

BListItem::~BListItem()
{
}

void
BListItem::Update(BView* owner, const BFont* font)
{
	font_height height;
	font->GetHeight(&height);
	// Rounded up so that rows stacked by adding heights start on whole pixels: 9.3 + 2.4 + 0 gives
	// 12.
	fHeight = std::ceil(height.ascent + height.descent + height.leading);
	fWidth = owner->Bounds().Width();
}

float
BListItem::Height() const
{
	return fHeight;
}
float
BListItem::Width() const
{
	return fWidth;
}
void
BListItem::SetHeight(float height)
{
	fHeight = height;
}
void
BListItem::SetWidth(float width)
{
	fWidth = width;
}
bool
BListItem::IsSelected() const
{
	return fSelected;
}
void
BListItem::Select()
{
	fSelected = true;
}
void
BListItem::Deselect()
{
	fSelected = false;
}
bool
BListItem::IsExpanded() const
{
	return fExpanded;
}
uint32
BListItem::OutlineLevel() const
{
	return fOutlineLevel;
}
