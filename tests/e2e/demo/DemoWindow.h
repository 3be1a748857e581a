// The demo's main window; closing it ends the demo.
#ifndef _DEMO_WINDOW_H
#define _DEMO_WINDOW_H

#include <Window.h>

class DemoView;

class DemoWindow : public BWindow {
public:
	DemoWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	DemoView* fView;
};

#endif
