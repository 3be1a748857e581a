// BMenu: a list of BMenuItems. A menu in a BMenuBar opens as a drop-down
// list below its title; items stand in a column there, in a row in the bar.
// A menu owns its items, an item its submenu.
#ifndef _MENU_H
#define _MENU_H

#include <View.h>

#include <vector>

class BMenuItem;

enum menu_layout {
	B_ITEMS_IN_ROW = 0,
	B_ITEMS_IN_COLUMN = 1,
	B_ITEMS_IN_MATRIX = 2
};

class BMenu : public BView {
public:
	BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
	virtual ~BMenu();

	bool AddItem(BMenuItem* item);
	// As an item carrying that submenu.
	bool AddItem(BMenu* submenu);
	bool AddSeparatorItem();
	int32 CountItems() const;
	BMenuItem* ItemAt(int32 index) const;
	int32 IndexOf(const BMenuItem* item) const;
	// Searches this menu and its submenus.
	BMenuItem* FindItem(const char* label) const;
	// The item that carries this menu, NULL for a top menu.
	BMenuItem* Superitem() const;
	// The menu this one stands in, NULL for a top menu.
	BMenu* Supermenu() const;
	menu_layout Layout() const;

protected:
	BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
		menu_layout layout, bool resizeToFit);

	bool ResizesToFit() const;
	virtual void ItemsChanged();

private:
	friend class BMenuItem;

	std::vector<BMenuItem*> fItems;
	BMenuItem* fSuperitem;
	menu_layout fLayout;
	bool fResizeToFit;
};

#endif
