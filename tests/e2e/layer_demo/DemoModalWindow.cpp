/*
 * Opens a modal window filled by a single ClickPad, and logs its key messages and its closing, so
 * that input reaching it can be told from the main window's.
 */
#include "DemoModalWindow.h"

#include "ClickPad.h"
#include "DemoColors.h"
#include "DemoLog.h"

DemoModalWindow::DemoModalWindow() :
	BWindow(BRect(250, 250, 449, 349), "Demo Modal", B_TITLED_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	AddChild(new ClickPad(Bounds(), "ModalPad", kDemoOrange));
}

void
DemoModalWindow::MessageReceived(BMessage* message)
{
	DemoLogKeyMessage("modal", message);
	BWindow::MessageReceived(message);
}

bool
DemoModalWindow::QuitRequested()
{
	DemoLog("modal-closed");
	return true;
}
