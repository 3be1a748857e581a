// Zorvel: shows the raw key codes the keyboard sends and edits the system
// keymap one key at a time.
#include "gui/GuiZorvelApp.h"

int
main()
{
	ZorvelApplication* application = new ZorvelApplication;
	application->Run();
	delete application;
	return 0;
}
