/*
 * Hosts the details of one key and turns the codes of its buttons into actions. Undo and Redo are
 * tried first, then the code opens a chooser, resets the key or refreshes the lines. Changes reach
 * the display through 'UpLb' rather than directly.
 */
#include "gui/GuiZorvelInfoWindow.h"

#include <InterfaceDefs.h>
#include <Message.h>

#include "gui/GuiBroadcast.h"
#include "gui/GuiKeymapChange.h"
#include "gui/GuiZorvelInfoView.h"
#include "gui/GuiZorvelModifiersWindow.h"
#include "gui/GuiZorvelSelectWindow.h"

ZorvelInfoWindow::ZorvelInfoWindow(BRect frame, int index) :
	BWindow(frame, "Key Mapping", B_TITLED_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE, B_CURRENT_WORKSPACE),
	fKey(index)
{
	// Escape closes the window, as its close box does.
	AddShortcut(B_ESCAPE, 0, new BMessage(B_QUIT_REQUESTED));
	AddUndoShortcuts(this);
	// The view's frame is in the window's coordinates: (150, 250, 610, 585) becomes (0, 0, 460,
	// 335).
	frame.OffsetTo(B_ORIGIN);
	ZorvelInfoView* view = new ZorvelInfoView(frame, "ZorvelInfoView");
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	// Must precede AddChild, since attaching the view builds its texts from the key code.
	view->SetIndex(fKey);
	AddChild(view);
	// Comes last because it starts the window's message loop, whose 'UpLb' case needs the view in
	// place.
	Show();
}

ZorvelInfoWindow::~ZorvelInfoWindow()
{
}

void
ZorvelInfoWindow::MessageReceived(BMessage* message)
{
	if (UndoOrRedo(message->what))
		return;
	switch (message->what) {
		case 'Edt1':
		case 'Edt2':
		case 'Edt3':
		case 'Edt4':
		case 'Edt5':
		case 'Edt6':
		case 'Edt7':
		case 'Edt8':
			// The control table's button is off; the last character of the code is the table's digit.
			new ZorvelSelectWindow(
				BRect(50, 50, 750, 570), message->what - 'Edt0', fKey);
			break;
		case 'RsKy':
			ReportKeymapFailure(
				"The key could not be reset.", ResetKeymapKey(fKey));
			// Posted after a failed reset too; the lines are then simply read again.
			PostToWindowsTitled("Key Mapping", 'UpLb');
			break;
		case 'Mdmd':
			new GuiZorvelModifiersWindow(BRect(350, 150, 630, 530), fKey);
			break;
		case 'UpLb':
			// The name must match the one given in the constructor, as the result is used
			// unchecked.
			static_cast<ZorvelInfoView*>(FindView("ZorvelInfoView"))
				->UptadeLabels();
			break;
		default:
			BWindow::MessageReceived(message);
	}
}

bool
ZorvelInfoWindow::QuitRequested()
{
	return true;
}
