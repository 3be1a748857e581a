/*
 * Shows the block list and sends the selected row, as "Table" in an 'UpTb' message, to the windows
 * titled "Select a character", then closes. Addressing them by title means it needs no pointer to
 * its opener.
 */
#include "gui/GuiZorvelTablesWindow.h"

#include <InterfaceDefs.h>
#include <Message.h>

#include "gui/GuiBroadcast.h"
#include "gui/GuiKeymapChange.h"
#include "gui/GuiZorvelTablesView.h"

ZorvelTablesWindow::ZorvelTablesWindow(BRect frame) :
	BWindow(frame, "Select a table", B_TITLED_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
		B_CURRENT_WORKSPACE)
{
	AddShortcut(B_ESCAPE, 0, new BMessage('TCnc'));
	AddUndoShortcuts(this);
	// Keeps the size and drops the screen position: (50, 50, 280, 400) becomes (0, 0, 230, 350).
	frame.OffsetTo(B_ORIGIN);
	ZorvelTablesView* view = new ZorvelTablesView(frame, "ZorvelTablesView");
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(view);
	Show();
}

ZorvelTablesWindow::~ZorvelTablesWindow()
{
}

void
ZorvelTablesWindow::MessageReceived(BMessage* message)
{
	if (UndoOrRedo(message->what))
		return;
	switch (message->what) {
		case 'TCnc':
			Quit();
			break;
		case 'TMdf': {
			ZorvelTablesView* view =
				static_cast<ZorvelTablesView*>(FindView("ZorvelTablesView"));
			int32 block = view->GetSelectedIndex();
			// Row 0 is a valid block, so only a negative index means no selection; the chooser
			// then stays open.
			if (block < 0)
				break;
			BMessage choice('UpTb');
			choice.AddInt32("Table", block);
			PostToWindowsTitled("Select a character", &choice);
			Quit();
			break;
		}
		default:
			BWindow::MessageReceived(message);
	}
}

bool
ZorvelTablesWindow::QuitRequested()
{
	return true;
}
