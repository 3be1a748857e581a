// The end-to-end harness: real windows on a private X display.
//
//     e2e::XSession session;      // Xvfb, `xset r off`, openbox
//     e2e::ChildProcess& demo = session.Start({"layer_demo"});
//     Window window = session.WaitForWindow("Layer Demo");
//     ASSERT_NE(window, 0u);
//     session.Activate(window);
//     session.Click(window, 30, 40);          // content coordinates
//     session.KeyDown(50);                    // X keycodes, through XTest
//     session.KeyUp(50);
//     EXPECT_TRUE(demo.WaitForOutput("mouse-down"));
//     BPrivate::Framebuffer shot = session.Capture(window);
//     session.SaveScreenshot(shot, "demo_start");   // build/screenshots/
//     session.Close(window);                  // wmctrl -c: WM_DELETE_WINDOW
//     EXPECT_EQ(demo.Wait(), 0);
//
// Each session starts its own Xvfb with `-displayfd`, so suites running at
// once never share a display, and a window manager (openbox) as the user
// would have. Programs get DISPLAY, the test's private XDG_CONFIG_HOME and
// build/bin first on PATH, and none of the desktop's scale settings
// (ZORVEL_SCALE, GDK_SCALE) unless a test passes them. The session owns everything it starts and stops
// it by process id (programs first, then openbox, then Xvfb) when it goes
// away. Setup failures throw std::runtime_error, which fails the test.
//
// Key codes here are X keycodes (Linux evdev code + 8); X11KeyTable.h's
// KeyCodeToXKeycode gives the one of a Be raw key code.
#ifndef _X_SESSION_H
#define _X_SESSION_H

#include "ChildProcess.h"

#include <Framebuffer.h>
#include <GraphicsDefs.h>

#include <X11/Xlib.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// A window's content area on the screen.
struct WindowGeometry {
	int x = 0;
	int y = 0;
	int width = 0;
	int height = 0;
};

// How a program run to its end went.
struct RunResult {
	int status = -1; // exit status; -1 on timeout or a signal
	std::string output;
	std::string errors;
};

class XSession {
public:
	// `screen` is Xvfb's screen 0, WIDTHxHEIGHTxDEPTH.
	explicit XSession(const std::string& screen = "1280x1024x24");
	~XSession();

	XSession(const XSession&) = delete;
	XSession& operator=(const XSession&) = delete;

	// ":N".
	const std::string& DisplayName() const { return fDisplayName; }
	// The test's own connection to the display.
	Display* Connection() const { return fConnection; }

	// Starts a program on the display; `environment` adds or replaces
	// "NAME=value" entries. The session owns it.
	ChildProcess& Start(const std::vector<std::string>& argv,
		const std::vector<std::string>& environment = {});
	// Runs a program to its end with `input` on its standard input.
	RunResult Run(const std::vector<std::string>& argv,
		const std::string& input = "", int timeoutMs = 10000);
	// The environment programs get.
	std::vector<std::string> Environment(
		const std::vector<std::string>& extra = {}) const;

	// The newest client window titled exactly `title` once it is mapped,
	// or 0 after `timeoutMs`.
	Window WaitForWindow(const std::string& title, int timeoutMs = 10000);
	// Waits until no window is titled `title`; false on timeout.
	bool WaitForNoWindow(const std::string& title, int timeoutMs = 10000);
	WindowGeometry Geometry(Window window);
	// The names in its _NET_WM_STATE ("_NET_WM_STATE_MODAL", ...).
	std::vector<std::string> WindowStates(Window window);
	// The window that has the keyboard focus.
	Window Focused();
	// Whether the focus is on the window or on one of its descendants.
	bool HasFocusWithin(Window window);

	// Input, the way a user gives it: xdotool for the window manager's
	// part (activate, pointer), XTest for keys. Activate returns once the
	// window has the focus; Click and MovePointer wait until nothing covers
	// the window at the point. Each throws when that does not come.
	void Activate(Window window);
	void Click(Window window, int x, int y, int button = 1);
	void MovePointer(Window window, int x, int y);
	void KeyDown(unsigned keycode);
	void KeyUp(unsigned keycode);
	void PressKey(unsigned keycode);
	// The close box: a real WM_DELETE_WINDOW through the window manager.
	void Close(Window window);

	// The window's pixels as the screen shows them, or the whole screen.
	BPrivate::Framebuffer Capture(Window window);
	BPrivate::Framebuffer CaptureScreen();
	// The window's picture once it has settled: not blank, unlike `unlike`
	// when given (the picture before an input the window must answer), and
	// the same in two captures 50 ms apart; throws after `timeoutMs`.
	BPrivate::Framebuffer CaptureSettled(Window window,
		const BPrivate::Framebuffer* unlike = nullptr, int timeoutMs = 5000);
	// Writes a PNG as build/screenshots/`name`.png and returns its path.
	std::string SaveScreenshot(
		const BPrivate::Framebuffer& picture, const std::string& name);

private:
	void StartServer(const std::string& screen);
	void StopAll();
	void StartWindowManager();
	bool WindowManagerRunning();
	bool WindowManagerMapsWindows();
	Window FindWindow(Window parent, const std::string& title);
	bool IsUnderPoint(Window window, int x, int y);
	void WaitUntilUnderPoint(Window window, int x, int y);
	std::string TitleOf(Window window);
	std::string LogPrefix(const std::string& name);
	BPrivate::Framebuffer Grab(Window window, int width, int height);

	std::string fLogDir;
	std::string fDisplayName;
	std::unique_ptr<ChildProcess> fServer;
	std::unique_ptr<ChildProcess> fWindowManager;
	std::list<ChildProcess> fPrograms;
	Display* fConnection;
	int fLogCount;
};

} // namespace e2e

#endif
