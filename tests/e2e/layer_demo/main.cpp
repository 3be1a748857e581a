// layer_demo: a small program of the Be-API layer for the end-to-end tests.
#include <Application.h>

#include "DemoLog.h"
#include "DemoWindow.h"

int
main()
{
	BApplication* application =
		new BApplication("application/x-vnd.zorvel-layer-demo");
	(new DemoWindow())->Show();
	application->Run();
	delete application;
	DemoLog("exit");
	return 0;
}
