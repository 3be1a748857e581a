// The "Keyboard" window, from the main window's View menu: the desktop's
// physical keyboard with what each key types, lit as keys are held, a
// click opening the key's "Key Mapping" window. It follows every change of
// the keymap ('UpLb', as the "Key Mapping" windows do).
#ifndef GUI_ZORVEL_KEYBOARD_WINDOW_H
#define GUI_ZORVEL_KEYBOARD_WINDOW_H

#include <Window.h>

#include "gui/GuiKeyboardLayout.h"

class ZorvelKeyboardWindow : public BWindow {
public:
	// Its top left corner; the size comes from the desktop's keyboard.
	explicit ZorvelKeyboardWindow(BPoint where);
	// The same for a keyboard of the form given.
	ZorvelKeyboardWindow(BPoint where, GuiKeyboardLayout::Form form);
	~ZorvelKeyboardWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
};

#endif
