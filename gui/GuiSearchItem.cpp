#include "gui/GuiSearchItem.h"

#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

#include <algorithm>

namespace {

constexpr float kCharacterSize = 14;
// The character is centred in a column this wide; the text follows it.
constexpr float kCharacterColumn = 28;

} // namespace

GuiSearchItem::GuiSearchItem(const char* character, const char* text) :
	BStringItem(text),
	fCharacter(character)
{
}

GuiSearchItem::~GuiSearchItem()
{
}

const char*
GuiSearchItem::Character() const
{
	return fCharacter.String();
}

void
GuiSearchItem::Update(BView* owner, const BFont* font)
{
	BStringItem::Update(owner, font);
	SetHeight(std::max(Height(), kCharacterSize + 6));
}

// The row as a string item draws it, its text moved past the column; then
// the character, centred in the column on the row's background.
void
GuiSearchItem::DrawItem(BView* owner, BRect frame, bool complete)
{
	BRect textFrame = frame;
	textFrame.left += kCharacterColumn;
	BStringItem::DrawItem(owner, textFrame, complete);

	const rgb_color background =
		ui_color(IsSelected() ? B_LIST_SELECTED_BACKGROUND_COLOR
							  : B_LIST_BACKGROUND_COLOR);
	BRect column = frame;
	column.right = textFrame.left - 1;
	owner->SetHighColor(background);
	owner->FillRect(column);
	BFont font;
	owner->GetFont(&font);
	BFont large(font);
	large.SetSize(kCharacterSize);
	owner->SetFont(&large);
	font_height height;
	large.GetHeight(&height);
	const float width = large.StringWidth(fCharacter.String());
	const float baseline =
		(frame.top + frame.bottom + height.ascent - height.descent) / 2;
	owner->SetHighColor(ui_color(B_DOCUMENT_TEXT_COLOR));
	owner->SetLowColor(background);
	owner->DrawString(fCharacter.String(),
		BPoint(column.left + (column.Width() - width) / 2, baseline));
	owner->SetFont(&font);
}
