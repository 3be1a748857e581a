// BMenuItem: one entry of a menu: a label and a message, or a submenu.
// Invoked items post to their target, by default the window of the menu
// bar they belong to.
#ifndef _MENU_ITEM_H
#define _MENU_ITEM_H

#include <Invoker.h>

#include <string>

class BMenu;

class BMenuItem : public BInvoker {
public:
	BMenuItem(const char* label, BMessage* message, char shortcut = 0,
		uint32 modifiers = 0);
	// Labelled with the submenu's name; takes ownership of the submenu.
	BMenuItem(BMenu* submenu, BMessage* message = NULL);
	virtual ~BMenuItem();

	const char* Label() const;
	virtual void SetLabel(const char* label);
	BMenu* Submenu() const;
	// The menu the item stands in.
	BMenu* Menu() const;
	virtual void SetEnabled(bool enabled);
	bool IsEnabled() const;
	char Shortcut(uint32* modifiers = NULL) const;
	bool IsSeparator() const;

	// Adds "when", "source" and "index"; with no target set, posts to the
	// window of the menu bar.
	status_t Invoke(BMessage* message = NULL) override;

private:
	friend class BMenu;

	std::string fLabel;
	BMenu* fSubmenu;
	BMenu* fMenu;
	bool fEnabled;
	bool fSeparator;
	char fShortcut;
	uint32 fModifiers;
};

#endif
