// The block chooser, "Select a table": lists the 104 Unicode blocks and
// sends the chosen block number to every open character picker.
#ifndef GUI_ZORVEL_TABLES_WINDOW_H
#define GUI_ZORVEL_TABLES_WINDOW_H

#include <Window.h>

class ZorvelTablesWindow : public BWindow {
public:
	// Builds its view and shows itself; the opener keeps no pointer.
	ZorvelTablesWindow(BRect frame);
	~ZorvelTablesWindow() override;

	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;
};

#endif
