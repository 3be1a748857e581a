// A modal window of the demo: while it is open, the main window takes no
// input.
#ifndef _DEMO_MODAL_WINDOW_H
#define _DEMO_MODAL_WINDOW_H

#include <Window.h>

class DemoModalWindow : public BWindow {
public:
	DemoModalWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
};

#endif
