/*
 * Keeps a menu's items in order, owns them and finds them by index, pointer or label. Adding an
 * item sets its back pointer, stores it and then calls ItemsChanged(), which asks for a redraw and
 * can be overridden. Together with fSuperitem, the back pointers let a caller climb from a nested
 * item to the top menu.
 */
#include "Menu.h"

#include <MenuItem.h>

#include <cstring>

BMenu::BMenu(const char* name, menu_layout layout) :
	BMenu(BRect(0, 0, 0, 0), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW,
		layout, true)
{
}

BMenu::BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
	menu_layout layout, bool resizeToFit) :
	BView(frame, name, resizingMode, flags),
	fSuperitem(NULL),
	fLayout(layout),
	fResizeToFit(resizeToFit)
{
}

BMenu::~BMenu()
{
	for (BMenuItem* item : fItems)
		delete item;
}

bool
BMenu::AddItem(BMenuItem* item)
{
	// An item stands in one menu at a time. A second add is refused, so no two menus delete the
	// same item.
	if (item == NULL || item->fMenu != NULL)
		return false;
	item->fMenu = this;
	fItems.push_back(item);
	ItemsChanged();
	return true;
}

bool
BMenu::AddItem(BMenu* submenu)
{
	return submenu != NULL && AddItem(new BMenuItem(submenu));
}

bool
BMenu::AddSeparatorItem()
{
	BMenuItem* separator = new BMenuItem("", NULL);
	separator->fSeparator = true;
	return AddItem(separator);
}

int32
BMenu::CountItems() const
{
	return (int32)fItems.size();
}

BMenuItem*
BMenu::ItemAt(int32 index) const
{
	return index >= 0 && index < CountItems() ? fItems[index] : NULL;
}

int32
BMenu::IndexOf(const BMenuItem* item) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i] == item)
			return i;
	}
	return -1;
}

BMenuItem*
BMenu::FindItem(const char* label) const
{
	for (BMenuItem* item : fItems) {
		// The search goes depth first: an item's own label, then its submenu, then the next item.
		// Separators never match.
		if (!item->IsSeparator() && strcmp(item->Label(), label) == 0)
			return item;
		BMenuItem* found =
			item->Submenu() != NULL ? item->Submenu()->FindItem(label) : NULL;
		if (found != NULL)
			return found;
	}
	return NULL;
}

BMenuItem*
BMenu::Superitem() const
{
	return fSuperitem;
}

BMenu*
BMenu::Supermenu() const
{
	return fSuperitem != NULL ? fSuperitem->Menu() : NULL;
}

menu_layout
BMenu::Layout() const
{
	return fLayout;
}

bool
BMenu::ResizesToFit() const
{
	return fResizeToFit;
}

void
BMenu::ItemsChanged()
{
	Invalidate();
}
