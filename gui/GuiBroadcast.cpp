#include "gui/GuiBroadcast.h"

#include <Application.h>
#include <Message.h>
#include <Window.h>

#include <cstring>

int32
PostToWindowsTitled(const char* title, BMessage* message)
{
	int32 posted = 0;
	BWindow* window;
	for (int32 i = 0; (window = be_app->WindowAt(i)) != NULL; i++) {
		// Locked, so that a window quitting on its own thread meanwhile is
		// skipped instead of read after it is gone.
		if (!window->Lock())
			continue;
		if (strcmp(window->Title(), title) == 0
			&& window->PostMessage(message, window) == B_OK)
			posted++;
		window->Unlock();
	}
	return posted;
}

int32
PostToWindowsTitled(const char* title, uint32 code)
{
	BMessage message(code);
	return PostToWindowsTitled(title, &message);
}

void
TellKeymapWindows()
{
	PostToWindowsTitled("Key Mapping", 'UpLb');
	PostToWindowsTitled("Keyboard", 'UpLb');
}
