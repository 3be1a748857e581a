// GUI tests on the headless display.
//
//     #include "common/HeadlessApp.h"
//
//     TEST(MainWindow, ShowsTheKeyCodes)
//     {
//         HeadlessApp app;                     // installs the display,
//                                              // runs be_app on a thread
//         new ZorvelWindow();                  // shows itself
//         int32 id = app.Display().WaitForWindow("Zorvel");
//         app.Display().PressKey(id, 0x3c);    // Be raw key code
//         ASSERT_TRUE(app.WaitIdle());
//         app.WithWindow(id, [](BWindow* window) {   // window locked
//             auto* label = dynamic_cast<BStringView*>(window->FindView("lbl0"));
//             EXPECT_STREQ(label->Text(), "...");
//         });
//         EXPECT_EQ(app.Display().PixelAt(id, 10, 10), make_color(216, 216, 216));
//         app.SaveScreenshot(id, "main-window");   // build/screenshots/
//     }
//
// HeadlessApp(false) constructs be_app without running it, for tests that
// drive windows only (their threads run from Show() on either way). The
// destructor quits the application and every window and waits for them
// (10 s at most: a case that leaves a window that will not quit fails).
// Link with zorvel_headless (tests/CMakeLists.txt).
#ifndef _HEADLESS_APP_H
#define _HEADLESS_APP_H

#include <Application.h>
#include <Window.h>

#include "HeadlessDisplay.h"

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

class HeadlessApp {
public:
	explicit HeadlessApp(bool run = true,
		const char* signature = "application/x-vnd.zorvel-test");
	~HeadlessApp();

	HeadlessApp(const HeadlessApp&) = delete;
	HeadlessApp& operator=(const HeadlessApp&) = delete;

	BPrivate::HeadlessDisplay& Display() { return fDisplay; }
	BApplication* App() { return fApp.get(); }

	// Every looper idle (windows and the application).
	bool WaitIdle(int32 timeoutMs = 5000);
	// Presses the key (a Be raw key code) `times` times, with `heldKey` (a
	// modifier key) held around the presses when given, each press followed
	// by WaitIdle(); false when one of them is not handled in time.
	bool PressKey(BPrivate::display_window_id id, uint32 key,
		uint32 heldKey = 0, int32 times = 1);

	// Runs `action` on the window with the window locked; false when the
	// window is gone.
	bool WithWindow(BPrivate::display_window_id id,
		const std::function<void(BWindow*)>& action);

	// $ZORVEL_BUILD_DIR/screenshots/<name>.png; the path, or "" on failure.
	std::string SaveScreenshot(
		BPrivate::display_window_id id, const char* name);

private:
	BPrivate::HeadlessDisplay& fDisplay;
	std::unique_ptr<BApplication> fApp;
	std::thread fRunner;
	std::future<void> fEnded; // ready once Run() has returned
};

#endif
