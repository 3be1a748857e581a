#include "gui/GuiZorvelApp.h"

#include <AppDefs.h>
#include <Message.h>

#include "gui/GuiBroadcast.h"
#include "gui/GuiZorvelWindow.h"

ZorvelApplication::ZorvelApplication() :
	BApplication("application/x-vnd.pellam-zorvel")
{
	// The window belongs to the window list and deletes itself on quit.
	new ZorvelWindow(BRect(20, 20, 400, 320));
}

ZorvelApplication::~ZorvelApplication()
{
}

void
ZorvelApplication::MessageReceived(BMessage* message)
{
	if (message->what == B_KEYMAP_CHANGED)
		TellKeymapWindows();
	else
		BApplication::MessageReceived(message);
}
