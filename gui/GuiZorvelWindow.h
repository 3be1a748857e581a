// The main window: the key grid, the File, View and About menus, and the keymap
// backup, which it waits for after its first frame, before any input.
#ifndef GUI_ZORVEL_WINDOW_H
#define GUI_ZORVEL_WINDOW_H

#include <Window.h>

class BMenuBar;

class ZorvelWindow : public BWindow {
public:
	ZorvelWindow(BRect frame);
	~ZorvelWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	void AddMenus();
	void ShowAbout();
	void ShowKeyboard();

	BMenuBar* fMenuBar;
};

#endif
