// The application object: creating it opens the main window.
#ifndef GUI_ZORVEL_APP_H
#define GUI_ZORVEL_APP_H

#include <Application.h>

class ZorvelApplication : public BApplication {
public:
	ZorvelApplication();
	~ZorvelApplication() override;

	// The keyboard changed outside the program: every details window reads
	// the keymap again, as after a change made here.
	void MessageReceived(BMessage* message) override;
};

#endif
