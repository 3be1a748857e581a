// The "Choose a modifier" window: gives one key another modifier role, or
// takes its role away, then has every "Key Mapping" window re-read the
// keymap.
#ifndef GUI_ZORVEL_MODIFIERS_WINDOW_H
#define GUI_ZORVEL_MODIFIERS_WINDOW_H

#include <Window.h>

class GuiZorvelModifiersWindow : public BWindow {
public:
	// Creates, fills and shows the chooser for key code `index`.
	GuiZorvelModifiersWindow(BRect frame, int index);
	~GuiZorvelModifiersWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	// Applies the pending role to the system keymap through a fresh
	// snapshot: role 0 takes every role away from the key.
	void SetModifier();

private:
	int32 fKey;
	// The role "Modify" applies; first set by the message the view posts
	// while it is attached, then by each radio button.
	int32 fRole;
};

#endif
