#include "DemoWindow.h"

#include <AppDefs.h>
#include <Application.h>
#include <Message.h>

#include "DemoLog.h"
#include "DemoView.h"

#include <chrono>
#include <thread>

DemoWindow::DemoWindow() :
	BWindow(BRect(100, 80, 499, 379), "Layer Demo", B_TITLED_WINDOW,
		B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
{
	fView = new DemoView(Bounds());
	AddChild(fView);
}

void
DemoWindow::MessageReceived(BMessage* message)
{
	// A key-down of either kind and a modifiers change each poll the keys,
	// as the key grid of the program does; key-ups do not.
	if (DemoLogKeyMessage("main", message) && message->what != B_KEY_UP
		&& message->what != B_UNMAPPED_KEY_UP)
		fView->Poll();
	int32 key = 0;
	if (message->what == B_KEY_DOWN && message->FindInt32("key", &key) == B_OK
		&& key == kBusyKey)
		StayBusy();
	float delta = 0;
	if (message->what == B_MOUSE_WHEEL_CHANGED
		&& message->FindFloat("be:wheel_delta_y", &delta) == B_OK)
		DemoLog("wheel %g", delta);
	BWindow::MessageReceived(message);
}

// Holds the window's thread, as a running command would: the window must
// still show its picture meanwhile.
void
DemoWindow::StayBusy()
{
	DemoLog("busy");
	std::this_thread::sleep_for(std::chrono::seconds(3));
	DemoLog("idle");
}

bool
DemoWindow::QuitRequested()
{
	DemoLog("quit-requested");
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
