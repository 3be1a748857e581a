/*
 * Lays out the titles from their label widths and keeps one popup that shows the submenu of
 * whichever title is open. Open is the way in for mouse and keyboard: it puts the popup into the
 * window, records the open index and hands over the submenu. The popup reports back through
 * PopupClosed when its list closes and PopupGone when it is destroyed, which keeps fOpenIndex and
 * fPopup valid.
 */
#include "MenuBar.h"

#include <MenuItem.h>
#include <Window.h>

#include "ControlLook.h"
#include "MenuPopup.h"

#include <cmath>

namespace {

// Room on each side of a title, and before the first one.
const float kTitlePadding = 8;
const float kFirstTitleLeft = 2;

} // namespace

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode,
	menu_layout layout, bool resizeToFit) :
	BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FRAME_EVENTS, layout,
		resizeToFit),
	fPopup(NULL),
	fOpenIndex(-1)
{
	SetViewColor(BPrivate::ControlLook::MenuBackgroundColor());
}

BMenuBar::~BMenuBar()
{
	if (fPopup == NULL)
		return;
	// An open list belongs to the window's view tree, a closed one to us.
	fPopup->ForgetBar();
	// Only a popup outside a window is ours to delete; ForgetBar has already cut its link, so its
	// destructor does not call back.
	if (fPopup->Window() == NULL)
		delete fPopup;
}

void
BMenuBar::AttachedToWindow()
{
	if (ResizesToFit() && Parent() == NULL)
		ResizeTo(Window()->Bounds().Width() - Frame().left, Bounds().Height());
	SetLowColor(ViewColor());
}

float
BMenuBar::TitleWidth(int32 index) const
{
	return std::ceil(StringWidth(ItemAt(index)->Label())) + 2 * kTitlePadding;
}

BRect
BMenuBar::TitleFrame(int32 index) const
{
	if (ItemAt(index) == NULL)
		return BRect();
	BRect bounds = Bounds();
	float left = bounds.left + kFirstTitleLeft;
	for (int32 i = 0; i < index; i++)
		left += TitleWidth(i);
	return BRect(
		left, bounds.top + 1, left + TitleWidth(index) - 1, bounds.bottom - 1);
}

int32
BMenuBar::TitleAt(BPoint where) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (TitleFrame(i).Contains(where))
			return i;
	}
	return -1;
}

int32
BMenuBar::OpenIndex() const
{
	return fOpenIndex;
}

void
BMenuBar::Open(int32 index)
{
	BMenuItem* item = ItemAt(index);
	if (item == NULL || !item->IsEnabled() || Window() == NULL) {
		if (fPopup != NULL)
			fPopup->Close();
		return;
	}
	if (item->Submenu() == NULL) {
		// An item without a submenu acts like a button, and a list left open by another title
		// closes first.
		if (fPopup != NULL)
			fPopup->Close();
		item->Invoke();
		return;
	}
	if (fPopup == NULL)
		fPopup = new BPrivate::MenuPopup(this);
	// Close takes the popup out of the window, so it is added again for each opening. This must
	// come before its Open, which reads the window's bounds.
	if (fPopup->Window() == NULL)
		Window()->AddChild(fPopup);
	// Both the old and the new title need repainting, so the first call comes before fOpenIndex
	// changes.
	Invalidate(TitleFrame(fOpenIndex));
	fOpenIndex = index;
	Invalidate(TitleFrame(fOpenIndex));
	BRect title = TitleFrame(index);
	// The popup is a child of the window, not of the bar, so its corner is given relative to the
	// window.
	BPoint corner = ConvertToScreen(BPoint(title.left, Bounds().bottom + 1))
		- Window()->Frame().LeftTop();
	fPopup->Open(item->Submenu(), corner);
}

void
BMenuBar::StartMenuBar(int32 index)
{
	Open(index);
	// Open may have closed the list or invoked an item instead, so the highlight depends on a list
	// being open.
	if (fPopup != NULL && fPopup->IsOpen())
		fPopup->HighlightNext(1);
}

void
BMenuBar::PopupClosed()
{
	Invalidate(TitleFrame(fOpenIndex));
	fOpenIndex = -1;
}

void
BMenuBar::PopupGone()
{
	fPopup = NULL;
	fOpenIndex = -1;
}

void
BMenuBar::Draw(BRect)
{
	using namespace BPrivate::ControlLook;
	DrawMenuBarBackground(this, Bounds());
	for (int32 i = 0; i < CountItems(); i++) {
		BRect frame = TitleFrame(i);
		DrawMenuLabel(this, ItemAt(i)->Label(), frame,
			frame.left + kTitlePadding, i == fOpenIndex,
			ItemAt(i)->IsEnabled());
	}
}

void
BMenuBar::MouseDown(BPoint where)
{
	int32 index = TitleAt(where);
	if (index >= 0)
		Open(index);
}

BPoint
BMenuBar::ToPopup(BPoint where) const
{
	return fPopup->ConvertFromScreen(ConvertToScreen(where));
}

void
BMenuBar::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
	if (fPopup != NULL && fPopup->IsOpen())
		fPopup->MouseMoved(ToPopup(where), transit, dragMessage);
}

void
BMenuBar::MouseUp(BPoint where)
{
	if (fPopup == NULL || !fPopup->IsOpen())
		return;
	BPoint inPopup = ToPopup(where);
	if (fPopup->Bounds().Contains(inPopup)) {
		// Released on the list: as if the item had been clicked.
		fPopup->MouseDown(inPopup);
		// MouseUp invokes only the item that was pressed, so the press just before it is what
		// makes a drag from the title count.
		fPopup->MouseUp(inPopup);
	} else {
		// The list stays open and takes the next click.
		fPopup->HoldMouse();
	}
}
