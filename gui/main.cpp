// Zorvel: shows the raw key codes the keyboard sends and edits the system
// keymap one key at a time.
#include <DisplayKeyboard.h>

#include "gui/GuiZorvelApp.h"

int
main()
{
	// Until the user loads a keymap, the system keymap is the desktop's own
	// layout, as `keymap -d` reports it.
	BPrivate::DisplayKeyboard::InstallAsImporter();

	ZorvelApplication* application = new ZorvelApplication;
	application->Run();
	delete application;
	return 0;
}
