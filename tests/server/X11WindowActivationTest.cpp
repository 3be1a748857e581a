// A second launch walks the display's windows for the first one's. Windows
// go during the walk (a first launch that is closing takes its own with
// it): the requests on them fail, which must not end the process.
#include "WindowActivation.h"

#include <gtest/gtest.h>

#include "common/ScopedEnvironment.h"
#include "common/XvfbServer.h"

#include <X11/Xlib.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A process that makes and destroys top-level windows until it is killed.
pid_t
StartWindowChurn(const std::string& display)
{
	const pid_t child = fork();
	if (child != 0)
		return child;
	Display* x = XOpenDisplay(display.c_str());
	if (x == nullptr)
		_exit(1);
	for (;;) {
		Window windows[40];
		for (Window& window : windows) {
			window = XCreateSimpleWindow(
				x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
		}
		XSync(x, False);
		for (Window window : windows)
			XDestroyWindow(x, window);
		XSync(x, False);
	}
}

TEST(X11WindowActivation, WindowsThatGoDuringTheWalkEndNothing)
{
	XvfbServer server;
	ASSERT_FALSE(server.Name().empty());
	ScopedEnvironment display("DISPLAY", server.Name());
	const pid_t churn = StartWindowChurn(server.Name());
	// No window of this process's: the walk goes on until the time is up.
	EXPECT_FALSE(BPrivate::ActivateWindowOf(getpid(), "Zorvel", 500));
	kill(churn, SIGKILL);
	waitpid(churn, nullptr, 0);
}

} // namespace
