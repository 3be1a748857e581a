#include "gui/GuiZorvelApp.h"

#include "gui/GuiZorvelWindow.h"

ZorvelApplication::ZorvelApplication()
	:
	BApplication("application/x-vnd.pellam-zorvel")
{
	// The window belongs to the window list and deletes itself on quit.
	new ZorvelWindow(BRect(20, 20, 400, 320));
}

ZorvelApplication::~ZorvelApplication()
{
}
