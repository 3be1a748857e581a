// The controls demo's main window: a menu bar, a labelled box with lines of
// text, radio buttons and buttons at the sizes the program uses. Every code
// that reaches it is logged ("controls 'Cncl'").
#ifndef _CONTROLS_DEMO_WINDOW_H
#define _CONTROLS_DEMO_WINDOW_H

#include <Window.h>

class ControlsDemoWindow : public BWindow {
public:
	ControlsDemoWindow();

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

private:
	void AddMenus();
	void AddControls(BView* box);
	void ShowAlert();
};

#endif
