// The application and its windows: the window list, quitting, messages
// posted before Show(), and modality.
#include <Application.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include "common/HeadlessApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A window that logs what reaches its MessageReceived and may refuse to
// quit.
class LogWindow : public BWindow {
public:
	LogWindow(const char* title, window_feel feel = B_NORMAL_WINDOW_FEEL,
		bool agrees = true) :
		BWindow(BRect(100, 100, 299, 199), title, B_TITLED_WINDOW_LOOK, feel,
			B_NOT_RESIZABLE),
		agreesToQuit(agrees)
	{
		AddChild(new BView(Bounds(), "content", B_FOLLOW_ALL, B_WILL_DRAW));
	}

	void MessageReceived(BMessage* message) override
	{
		// The window's own thread appends here while the test thread reads through Log(), so both
		// take logLock.
		std::lock_guard<std::mutex> lock(logLock);
		log.push_back(message->what);
	}
	bool QuitRequested() override { return agreesToQuit; }

	// Returns a copy made under the lock, so a test can compare it while the window goes on
	// logging.
	std::vector<uint32> Log()
	{
		std::lock_guard<std::mutex> lock(logLock);
		return log;
	}

	// Atomic because a test changes it from its own thread while the window's thread may be
	// reading it in QuitRequested().
	std::atomic<bool> agreesToQuit;
	std::mutex logLock;
	std::vector<uint32> log;
};

} // namespace

TEST(Application, WindowAtWalksTheLiveWindowsInCreationOrder)
{
	HeadlessApp app;
	LogWindow* first = new LogWindow("first");
	LogWindow* second = new LogWindow("second");
	LogWindow* third = new LogWindow("third");
	first->Show();
	second->Show();
	EXPECT_EQ(be_app->WindowAt(0), first);
	EXPECT_EQ(be_app->WindowAt(1), second);
	EXPECT_EQ(be_app->WindowAt(2), third) << "shown or not";
	EXPECT_EQ(be_app->WindowAt(3), nullptr);

	// The id is looked up while the window still exists, as the title can't be found once it has
	// quit.
	const int32 id = app.Display().FindWindow("second");
	// Quit() has to be called with the window locked. It destroys the window, so no Unlock()
	// follows and `second` must not be used again.
	second->Lock();
	second->Quit();
	ASSERT_TRUE(app.Display().WaitIdle(id));
	ASSERT_TRUE(app.WaitIdle());
	// The list closes the gap: `third` moves from index 2 to 1.
	EXPECT_EQ(be_app->WindowAt(1), third);
	EXPECT_EQ(be_app->CountWindows(), 2);

	// Windows coming and going while another thread walks the list.
	std::atomic<bool> done{false};
	// Each pass ends at the first null, wherever the end of the list is by then. The pointer is
	// only compared, never dereferenced, since its window may be deleted at any moment.
	std::thread walker([&] {
		while (!done) {
			for (int32 i = 0; BWindow* window = be_app->WindowAt(i); i++)
				EXPECT_NE(window, nullptr);
		}
	});
	for (int i = 0; i < 30; i++) {
		LogWindow* window = new LogWindow("churn");
		window->Show();
		window->PostMessage(B_QUIT_REQUESTED);
	}
	// The walker is stopped only after the posted quits are handled, so it also runs while windows
	// are leaving the list.
	ASSERT_TRUE(app.WaitIdle());
	done = true;
	walker.join();
	EXPECT_EQ(be_app->CountWindows(), 2);
}

TEST(Application, AMessagePostedBeforeShowIsHandledFirst)
{
	HeadlessApp app;
	LogWindow* window = new LogWindow("early");
	window->PostMessage('frst');
	window->Show();
	window->PostMessage('scnd');
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(window->Log(), (std::vector<uint32>{'frst', 'scnd'}));
}

TEST(Application, QuitAsksEveryWindowAndRunReturnsWhenAllAreGone)
{
	BPrivate::HeadlessDisplay::Install();
	BApplication* application = new BApplication("application/x-vnd.test");
	// The application runs on a thread of its own here, and the promise is kept once Run()
	// returns. That lets the test ask whether Run() has ended without blocking, which join() can't
	// do.
	std::promise<void> ran;
	std::thread runner([&] {
		application->Run();
		ran.set_value();
	});
	LogWindow* agrees = new LogWindow("agrees");
	LogWindow* refuses = new LogWindow("refuses", B_NORMAL_WINDOW_FEEL, false);
	agrees->Show();
	refuses->Show();

	be_app->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(BPrivate::HeadlessDisplay::Install().WaitAllIdle());
	EXPECT_EQ(be_app->CountWindows(), 1) << "the one that agreed is gone";
	EXPECT_EQ(be_app->WindowAt(0), refuses);
	// A promise gives out its future only once, so both waits share this one; the zero timeout
	// merely polls.
	auto finished = ran.get_future();
	EXPECT_EQ(finished.wait_for(std::chrono::milliseconds(0)),
		std::future_status::timeout)
		<< "a window refused: still running";

	// Set before the second request is posted, so that the window's next answer is yes.
	refuses->agreesToQuit = true;
	be_app->PostMessage(B_QUIT_REQUESTED);
	EXPECT_EQ(
		finished.wait_for(std::chrono::seconds(5)), std::future_status::ready);
	// Run() must have left the application object before it is deleted.
	runner.join();
	EXPECT_EQ(application->CountWindows(), 0);
	delete application;
}

TEST(Application, AModalWindowTakesTheInputAndTheCloseBoxStillWorks)
{
	HeadlessApp app;
	LogWindow* main = new LogWindow("main");
	main->Show();
	LogWindow* modal = new LogWindow("modal", B_MODAL_APP_WINDOW_FEEL);
	modal->Show();
	ASSERT_TRUE(modal->IsModal());
	BPrivate::HeadlessDisplay& display = app.Display();
	const int32 mainId = display.FindWindow("main");
	const int32 modalId = display.FindWindow("modal");

	// The main window's input goes in first, so its empty log after the wait means the input was
	// dropped, not just late.
	display.PressKey(mainId, 0x3c);
	display.Click(mainId, BPoint(10, 10));
	display.PressKey(modalId, 0x3c);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_TRUE(main->Log().empty());
	EXPECT_EQ(modal->Log(), (std::vector<uint32>{B_KEY_DOWN, B_KEY_UP}));

	display.Close(mainId);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(display.FindWindow("main"), BPrivate::kNoDisplayWindow)
		<< "the close box is not input";
	display.Close(modalId);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(be_app->CountWindows(), 0);
}
