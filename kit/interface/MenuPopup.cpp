/*
 * Shows one menu at a time as a view placed over the window's other views, borrowing the menu from
 * the bar's item without owning it. Open sizes and places the view and takes the focus; from then
 * on the mouse and the arrow keys move a single highlight. Close clears the menu, tells the bar
 * and leaves the window, and an item is invoked only after that. The object itself survives a
 * Close and can be opened again once the bar has put it back into a window.
 */
#include "MenuPopup.h"

#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Window.h>

#include "ControlLook.h"

#include <algorithm>
#include <cmath>

namespace BPrivate {

namespace {

// Room around the items inside the outline, and around each label.
const float kBorder = 2;
const float kTextLeft = 12;
const float kTextRight = 20;
const float kItemPadding = 6;
const float kSeparatorHeight = 6;
const float kMinWidth = 80;

} // namespace

MenuPopup::MenuPopup(BMenuBar* bar) :
	BView(BRect(0, 0, 0, 0), "_menu_popup_", B_FOLLOW_NONE, B_WILL_DRAW),
	fBar(bar),
	fMenu(NULL),
	fHighlighted(-1),
	fPressed(-1)
{
	SetViewColor(ControlLook::MenuBackgroundColor());
}

MenuPopup::~MenuPopup()
{
	// The bar drops its pointer here when the popup is destroyed along with the window's views.
	if (fBar != NULL)
		fBar->PopupGone();
}

void
MenuPopup::ForgetBar()
{
	fBar = NULL;
	// The shown menu belongs to the bar's items, so it must not be used once the bar is going.
	// With it cleared, IsOpen is false and Draw paints nothing.
	fMenu = NULL;
}

float
MenuPopup::ItemHeight(int32 index) const
{
	if (fMenu->ItemAt(index)->IsSeparator())
		return kSeparatorHeight;
	font_height height;
	GetFontHeight(&height);
	return std::ceil(height.ascent + height.descent) + kItemPadding;
}

BRect
MenuPopup::ItemFrame(int32 index) const
{
	if (fMenu == NULL || fMenu->ItemAt(index) == NULL)
		return BRect();
	float top = kBorder;
	for (int32 i = 0; i < index; i++)
		top += ItemHeight(i);
	BRect bounds = Bounds();
	// With two items 20 high the frames run from 2 to 21 and from 22 to 41, inside the border of
	// 2.
	return BRect(bounds.left + kBorder, top, bounds.right - kBorder,
		top + ItemHeight(index) - 1);
}

int32
MenuPopup::ItemAt(BPoint where) const
{
	if (fMenu == NULL)
		return -1;
	for (int32 i = 0; i < fMenu->CountItems(); i++) {
		if (ItemFrame(i).Contains(where))
			return i;
	}
	return -1;
}

void
MenuPopup::Open(BMenu* menu, BPoint where)
{
	fMenu = menu;
	fHighlighted = -1;
	fPressed = -1;
	float width = kMinWidth;
	float height = 2 * kBorder;
	for (int32 i = 0; i < menu->CountItems(); i++) {
		// A label 50 wide gives 50 + 12 + 20 = 82; one of 48 or less stays at the minimum of 80.
		width = std::max(width,
			std::ceil(StringWidth(menu->ItemAt(i)->Label())) + kTextLeft
				+ kTextRight);
		height += ItemHeight(i);
	}
	// The list is pushed back inside the window: with a right edge of 299 and a width of 100, x is
	// at most 200. The outer max comes last, so a list too large for the window keeps its top left
	// corner in view.
	BRect window = Window()->Bounds();
	where.x = std::max(0.0f, std::min(where.x, window.right - width + 1));
	where.y = std::max(0.0f, std::min(where.y, window.bottom - height + 1));
	// Invalidated before and after the move, so that both the old and the new area are painted
	// afresh.
	Invalidate();
	MoveTo(where);
	ResizeTo(width - 1, height - 1);
	Invalidate();
	// The focus brings the key presses to KeyDown.
	MakeFocus(true);
}

void
MenuPopup::Close()
{
	if (!IsOpen())
		return;
	// Cleared before the bar is told, so that IsOpen already answers false by then.
	fMenu = NULL;
	if (fBar != NULL)
		fBar->PopupClosed();
	// Leaving the window also ends its hold on the mouse and the keyboard.
	RemoveSelf();
}

bool
MenuPopup::IsOpen() const
{
	return Window() != NULL && fMenu != NULL;
}

void
MenuPopup::HoldMouse()
{
	// Asks for pointer events outside the view as well, which is how a click elsewhere reaches
	// MouseDown and closes the list.
	SetMouseEventMask(B_POINTER_EVENTS);
}

void
MenuPopup::Highlight(int32 index)
{
	if (index == fHighlighted)
		return;
	Invalidate(ItemFrame(fHighlighted));
	fHighlighted = index;
	Invalidate(ItemFrame(fHighlighted));
}

void
MenuPopup::Draw(BRect)
{
	if (fMenu == NULL)
		return;
	ControlLook::DrawMenuFrame(this, Bounds());
	for (int32 i = 0; i < fMenu->CountItems(); i++) {
		BMenuItem* item = fMenu->ItemAt(i);
		BRect frame = ItemFrame(i);
		if (item->IsSeparator()) {
			ControlLook::DrawMenuSeparator(this, frame);
			continue;
		}
		// The frame already starts at the border, so taking kBorder off puts the text 12 from the
		// popup's edge. A disabled item can hold the highlight but is not drawn with it.
		ControlLook::DrawMenuLabel(this, item->Label(), frame,
			frame.left + kTextLeft - kBorder,
			i == fHighlighted && item->IsEnabled(), item->IsEnabled());
	}
}

void
MenuPopup::MouseDown(BPoint where)
{
	if (!IsOpen())
		return;
	if (!Bounds().Contains(where)) {
		ClickedOutside(where);
		return;
	}
	fPressed = ItemAt(where);
	Highlight(fPressed);
}

void
MenuPopup::ClickedOutside(BPoint where)
{
	int32 title = -1;
	if (fBar != NULL) {
		BPoint inBar = fBar->ConvertFromScreen(ConvertToScreen(where));
		title = fBar->TitleAt(inBar);
	}
	// Another title switches straight to its list; a click on the open title, or on no title at
	// all, just closes. A title of 0 or more also means that fBar is set.
	if (title >= 0 && title != fBar->OpenIndex())
		fBar->Open(title);
	else
		Close();
}

void
MenuPopup::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (IsOpen())
		Highlight(ItemAt(where));
}

void
MenuPopup::MouseUp(BPoint where)
{
	if (!IsOpen())
		return;
	int32 released = ItemAt(where);
	BMenuItem* item = fMenu->ItemAt(released);
	// A press and a release that both miss the items give -1 twice, so the item is checked as
	// well.
	bool invoke = released == fPressed && item != NULL && item->IsEnabled();
	fPressed = -1;
	if (!invoke) {
		// Still open: the next click comes here too.
		HoldMouse();
		return;
	}
	// The item was looked up beforehand because Close clears fMenu.
	Close();
	item->Invoke();
}

// Every other key goes on to the window as if no list were open (Tab
// included: the list is no stop of the keyboard navigation).
void
MenuPopup::KeyDown(const char* bytes, int32 numBytes)
{
	BWindow* window = Window();
	// A sequence of several bytes becomes 0, which matches none of the list's keys and goes on to
	// the window.
	const char key = numBytes == 1 ? bytes[0] : 0;
	if (key == B_ESCAPE)
		Close();
	else if (key == B_UP_ARROW || key == B_DOWN_ARROW)
		HighlightNext(key == B_DOWN_ARROW ? 1 : -1);
	else if ((key == B_LEFT_ARROW || key == B_RIGHT_ARROW) && fBar != NULL)
		OpenNeighbour(key == B_RIGHT_ARROW ? 1 : -1);
	else if (key == B_ENTER)
		InvokeHighlighted();
	else if (window != NULL && window->CurrentMessage() != NULL)
		window->MessageReceived(window->CurrentMessage());
}

void
MenuPopup::HighlightNext(int32 step)
{
	const int32 count = fMenu != NULL ? fMenu->CountItems() : 0;
	int32 index = fHighlighted;
	// At most one round is made, so a menu with nothing but separators and disabled items leaves
	// the highlight where it was.
	for (int32 tried = 0; tried < count; tried++) {
		// The second modulo is for negative results, which % keeps negative: stepping up from 0 of
		// 5 gives -1, then 4.
		index = ((index + step) % count + count) % count;
		BMenuItem* item = fMenu->ItemAt(index);
		if (!item->IsSeparator() && item->IsEnabled()) {
			Highlight(index);
			return;
		}
	}
}

// The title beside the open one, wrapping, opened as from the keyboard.
void
MenuPopup::OpenNeighbour(int32 step)
{
	const int32 count = fBar->CountItems();
	// With three titles, right from 2 gives 0 and left from 0 gives 2.
	const int32 next = ((fBar->OpenIndex() + step) % count + count) % count;
	fBar->StartMenuBar(next);
}

void
MenuPopup::InvokeHighlighted()
{
	// Fetched before Close, which forgets the menu. With no highlight, Enter does nothing and the
	// list stays open.
	BMenuItem* item = fMenu != NULL ? fMenu->ItemAt(fHighlighted) : NULL;
	if (item == NULL || !item->IsEnabled())
		return;
	Close();
	item->Invoke();
}

} // namespace BPrivate
