/*
 * Fills the main window's content view once it is attached to a window: a labelled box goes in
 * first, then the key grid inside it.
 */
#include "gui/GuiZorvelView.h"

#include <Box.h>

#include "gui/GuiZorvelDrawView.h"

ZorvelView::ZorvelView(BRect frame, const char* name) :
	BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW)
{
}

ZorvelView::~ZorvelView()
{
}

void
ZorvelView::AttachedToWindow()
{
	BBox* box = new BBox(BRect(10, 10, 370, 270), "Box1", B_FOLLOW_NONE,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
	box->SetLabel("Keyboard Layout");
	AddChild(box);

	// The frame is in the box's coordinates, so the grid starts at 20, 20 of this view.
	DrawView* grid = new DrawView(BRect(10, 10, 340, 240), "DrawView");
	grid->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	grid->SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	box->AddChild(grid);
}

void
ZorvelView::Draw(BRect)
{
	// The view colour is the whole picture.
}
