// controls_demo: each control of the layer in a window, for the eye and for
// the end-to-end suite (tests/e2e/ControlsTest.cpp).
#include <Application.h>

#include "ControlsDemoWindow.h"
#include "layer_demo/DemoLog.h"

int
main()
{
	BApplication* application =
		new BApplication("application/x-vnd.zorvel-controls-demo");
	(new ControlsDemoWindow())->Show();
	application->Run();
	delete application;
	DemoLog("exit");
	return 0;
}
