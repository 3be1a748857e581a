/*
 * Shows a modal window with a scrolling list and two buttons: "Select" logs the current row and
 * leaves the window open, "Cancel" closes it.
 */
#include "ListDemoWindow.h"

#include <Button.h>
#include <ListView.h>
#include <Message.h>
#include <ScrollView.h>
#include <StringItem.h>

#include "layer_demo/DemoLog.h"

#include <string>

ListDemoWindow::ListDemoWindow() :
	BWindow(BRect(440, 40, 670, 390), "Select a table", B_TITLED_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	BView* content =
		new BView(Bounds(), "Content", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	content->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(content);
	fList = new BListView(BRect(10, 10, 205, 310), "Utf8Tables");
	for (int32 i = 0; i < 104; i++)
		fList->AddItem(new BStringItem(("Block " + std::to_string(i)).c_str()));
	// The scroll view becomes the parent of fList, so the list is not added to the content view
	// itself.
	content->AddChild(new BScrollView("scroll_tables", fList,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true, B_FANCY_BORDER));
	content->AddChild(new BButton(
		BRect(15, 320, 105, 340), NULL, "Cancel", new BMessage('TCnc')));
	content->AddChild(new BButton(
		BRect(125, 320, 215, 340), NULL, "Select", new BMessage('TMdf')));
}

void
ListDemoWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case 'TCnc':
			// Quit deletes the window, so no member may be used after it.
			Quit();
			break;
		case 'TMdf':
			// CurrentSelection is -1 while no row is selected, and that is then logged as is.
			DemoLog("list selected %d", (int)fList->CurrentSelection());
			break;
		default:
			BWindow::MessageReceived(message);
	}
}
