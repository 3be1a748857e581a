// The "Key Mapping" window: everything the system keymap says about one key
// code. Its buttons open the modifier chooser and the character picker,
// which change the keymap and then post 'UpLb' here to have the lines
// re-read.
#ifndef GUI_ZORVEL_INFO_WINDOW_H
#define GUI_ZORVEL_INFO_WINDOW_H

#include <Window.h>

class ZorvelInfoWindow : public BWindow {
public:
	// Creates, fills and shows the window for key code `index`.
	ZorvelInfoWindow(BRect frame, int index);
	~ZorvelInfoWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	int32 fKey;
};

#endif
