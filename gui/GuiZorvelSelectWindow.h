// The character picker, "Select a character": pages through U+0000-U+FFFF
// and writes the picked character into one table of one key.
#ifndef GUI_ZORVEL_SELECT_WINDOW_H
#define GUI_ZORVEL_SELECT_WINDOW_H

#include <Window.h>

class ZorvelSelectView;

class ZorvelSelectWindow : public BWindow {
public:
	// `table` is the keymap table (1-9) and `key` the key code to change.
	// Builds its view and shows itself; the opener keeps no pointer.
	ZorvelSelectWindow(BRect frame, int32 table, int32 key);
	~ZorvelSelectWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	bool SearchKey(ZorvelSelectView* view, BMessage* message);
};

#endif
