// The controls demo's list window: 104 rows in a 195 × 300 list inside a
// scroll view, and two buttons, as the block chooser has them. A click on
// "Select" logs the selected row ("list selected 103").
#ifndef _LIST_DEMO_WINDOW_H
#define _LIST_DEMO_WINDOW_H

#include <Window.h>

class BListView;

class ListDemoWindow : public BWindow {
public:
	ListDemoWindow();

	void MessageReceived(BMessage* message) override;

private:
	BListView* fList;
};

#endif
