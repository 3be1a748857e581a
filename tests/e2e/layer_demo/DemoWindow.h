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

	// F12 keeps the window's thread busy for three seconds.
	static const int32 kBusyKey = 0x0d;

private:
	void StayBusy();

	DemoView* fView;
};

#endif
