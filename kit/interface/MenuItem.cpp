/*
 * Holds one entry's label, state and optional submenu, and sends its message when invoked. The
 * submenu constructor enters the item as the submenu's fSuperitem, and BMenu::AddItem() sets
 * fMenu; Invoke() climbs these links to find a window.
 */
#include "MenuItem.h"

#include <Menu.h>
#include <Message.h>
#include <Window.h>

BMenuItem::BMenuItem(
	const char* label, BMessage* message, char shortcut, uint32 modifiers) :
	BInvoker(message, NULL),
	fLabel(label != NULL ? label : ""),
	fSubmenu(NULL),
	fMenu(NULL),
	fEnabled(true),
	fSeparator(false),
	fShortcut(shortcut),
	fModifiers(modifiers)
{
}

BMenuItem::BMenuItem(BMenu* submenu, BMessage* message) :
	BInvoker(message, NULL),
	fLabel(submenu->Name() != NULL ? submenu->Name() : ""),
	fSubmenu(submenu),
	fMenu(NULL),
	fEnabled(true),
	fSeparator(false),
	fShortcut(0),
	fModifiers(0)
{
	submenu->fSuperitem = this;
}

BMenuItem::~BMenuItem()
{
	delete fSubmenu;
}

const char*
BMenuItem::Label() const
{
	return fLabel.c_str();
}

void
BMenuItem::SetLabel(const char* label)
{
	fLabel = label != NULL ? label : "";
	if (fMenu != NULL)
		fMenu->ItemsChanged();
}

BMenu*
BMenuItem::Submenu() const
{
	return fSubmenu;
}

BMenu*
BMenuItem::Menu() const
{
	return fMenu;
}

void
BMenuItem::SetEnabled(bool enabled)
{
	fEnabled = enabled;
	if (fMenu != NULL)
		fMenu->ItemsChanged();
}

bool
BMenuItem::IsEnabled() const
{
	// A separator counts as disabled whatever SetEnabled() was told, so it cannot be invoked.
	return fEnabled && !fSeparator;
}

char
BMenuItem::Shortcut(uint32* modifiers) const
{
	if (modifiers != NULL)
		*modifiers = fModifiers;
	return fShortcut;
}

bool
BMenuItem::IsSeparator() const
{
	return fSeparator;
}

status_t
BMenuItem::Invoke(BMessage* message)
{
	BMessage copy;
	// The index is added to the stamped copy, so the message passed in does not collect an extra
	// field.
	if (!IsEnabled() || StampedCopy(message, this, &copy) != B_OK)
		return B_BAD_VALUE;
	BLooper* looper;
	// Target() can return NULL and still give a looper. A window is looked up only when both are
	// missing.
	if (Target(&looper) == NULL && looper == NULL) {
		// The top menu is the one attached to a window.
		BMenu* top = fMenu;
		while (top != NULL && top->Supermenu() != NULL)
			top = top->Supermenu();
		if (top == NULL || top->Window() == NULL)
			return B_BAD_VALUE;
		SetTarget(top->Window());
	}
	// The position counts separators too; an item with its own target but no menu sends -1.
	copy.AddInt32("index", fMenu != NULL ? fMenu->IndexOf(this) : -1);
	return BInvoker::Invoke(&copy);
}
