// The block chooser's list for the controls' suites: 104 rows in a
// 195 × 300 list inside a scroll view with a vertical bar, on the host view
// of a ControlsWindow titled "List".
#ifndef LIST_WINDOW_H
#define LIST_WINDOW_H

#include <ListView.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringItem.h>

#include "ControlsWindow.h"

#include <string>

const int32 kRows = 104;

struct ListWindow {
	ControlsWindow* window;
	BListView* list;
	BScrollView* scroll;
	BScrollBar* bar;
	int32 id;
};

inline ListWindow
ShowList(HeadlessApp& app)
{
	ListWindow shown;
	shown.window = new ControlsWindow(BRect(50, 50, 280, 400), "List");
	shown.list = new BListView(BRect(10, 10, 205, 310), "Utf8Tables");
	for (int32 i = 0; i < kRows; i++)
		shown.list->AddItem(
			new BStringItem(("Block " + std::to_string(i)).c_str()));
	shown.scroll = new BScrollView("scroll_tables", shown.list,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true, B_FANCY_BORDER);
	shown.window->Host()->AddChild(shown.scroll);
	shown.bar = shown.scroll->ScrollBar(B_VERTICAL);
	shown.window->Show();
	shown.id = app.Display().WaitForWindow("List");
	return shown;
}

#endif
