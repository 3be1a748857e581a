#include "gui/GuiZorvelTablesView.h"

#include <ListView.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <Window.h>

#include "gui/GuiViewButton.h"
#include "unicode/unicode_table.h"

ZorvelTablesView::ZorvelTablesView(BRect frame, const char* name) :
	BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fListView(NULL)
{
}

ZorvelTablesView::~ZorvelTablesView()
{
}

void
ZorvelTablesView::AttachedToWindow()
{
	// No selection or invocation message: a click only selects a row.
	fListView = new BListView(BRect(10, 10, 205, 310), "Utf8Tables",
		B_SINGLE_SELECTION_LIST, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	UnicodeTable blocks;
	for (int32 i = 0; i < blocks.GetNum(); i++) {
		fListView->AddItem(new BStringItem(
			blocks.GetTableNameByTableNum(i).String(), 0, true));
	}
	AddChild(new BScrollView("scroll_tables", fListView,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true, B_FANCY_BORDER));

	AddViewButton(this, BRect(15, 320, 105, 340), "Cancel", 'TCnc');
	Window()->SetDefaultButton(
		AddViewButton(this, BRect(125, 320, 215, 340), "Select", 'TMdf'));
	// The arrow keys move the selection from the start.
	fListView->MakeFocus();
}

void
ZorvelTablesView::Draw(BRect)
{
	// The background colour and the children are all there is to see.
}

int32
ZorvelTablesView::GetSelectedIndex() const
{
	return fListView->CurrentSelection(0);
}
