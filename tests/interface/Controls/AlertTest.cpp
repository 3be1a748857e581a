// BAlert: Go() blocks its caller until a button is pressed and returns the
// button's index, on any thread; Enter and the close box press the default
// (rightmost) button; the window fits its text.
#include <Alert.h>
#include <Button.h>
#include <TextView.h>

#include "ControlsWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

const uint32 kEnterKey = 0x47;
const char* kTitle = "Question";

BAlert*
ThreeButtons()
{
	return new BAlert(kTitle, "Load the keymap again?", "Cancel", "Later",
		"Load", B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_WARNING_ALERT);
}

// Waits until the alert is on screen (its window exists on the display
// from construction on, before Go() shows it).
int32
WaitForAlert(HeadlessApp& app, const char* title = kTitle)
{
	int32 id = app.Display().WaitForWindow(title);
	for (int32 i = 0; i < 5000 && !app.Display().IsShown(id); i++)
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	app.Display().WaitIdle(id);
	return app.Display().IsShown(id) ? id : BPrivate::kNoDisplayWindow;
}

// Whether the alert's window goes away within five seconds.
bool
AlertGone(HeadlessApp& app, const char* title = kTitle)
{
	for (int32 i = 0; i < 5000; i++) {
		if (app.Display().FindWindow(title) == BPrivate::kNoDisplayWindow)
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return false;
}

// Waits for the alert and clicks its button `index`.
void
ClickButton(HeadlessApp& app, int32 index, const char* title = kTitle)
{
	int32 id = WaitForAlert(app, title);
	ASSERT_NE(id, BPrivate::kNoDisplayWindow);
	BButton* button = NULL;
	app.WithWindow(id, [&](BWindow* window) {
		button = static_cast<BAlert*>(window)->ButtonAt(index);
	});
	ASSERT_NE(button, nullptr);
	app.Display().Click(id, CentreInWindow(app, id, button));
}

class AlertButton : public ::testing::TestWithParam<int32> {};

} // namespace

TEST_P(AlertButton, GoOnAnotherThreadReturnsTheClickedIndex)
{
	HeadlessApp app;
	std::atomic<int32> result(-1);
	std::thread caller([&] { result = ThreeButtons()->Go(); });

	ClickButton(app, GetParam());
	caller.join();

	EXPECT_EQ(result, GetParam());
	// The alert deletes itself.
	EXPECT_TRUE(AlertGone(app));
}

INSTANTIATE_TEST_SUITE_P(Alert, AlertButton, ::testing::Values(0, 1, 2));

TEST(Alert, GoOnTheMainThreadBeforeRun)
{
	HeadlessApp app(false);
	std::thread clicker([&] { ClickButton(app, 0); });

	int32 result = ThreeButtons()->Go();
	clicker.join();

	EXPECT_EQ(result, 0);
}

TEST(Alert, GoOnAWindowThreadHoldsThatWindowsQueue)
{
	HeadlessApp app;
	ControlsWindow* window =
		new ControlsWindow(BRect(20, 20, 400, 320), "Caller");
	window->Show();
	std::atomic<int32> result(-1);
	// A message whose handling asks the question, on the window's thread.
	struct Asker : public BHandler {
		std::atomic<int32>* result;
		void MessageReceived(BMessage*) override
		{
			*result = ThreeButtons()->Go();
		}
	};
	Asker asker;
	asker.result = &result;
	window->Lock();
	window->AddHandler(&asker);
	window->Unlock();
	BMessage ask('ask?');
	window->PostMessage(&ask, &asker);
	window->PostMessage('next');
	ASSERT_NE(WaitForAlert(app), BPrivate::kNoDisplayWindow);
	EXPECT_TRUE(window->Codes().empty());

	ClickButton(app, 2);
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(result, 2);
	EXPECT_EQ(window->Codes(), std::vector<uint32>{'next'});
	window->Lock();
	window->RemoveHandler(&asker);
	window->Unlock();
}

namespace {

struct DefaultPress {
	const char* name;
	void (*press)(BPrivate::HeadlessDisplay&, int32);
};

// Names the case in test listings.
void
PrintTo(const DefaultPress& value, std::ostream* out)
{
	*out << value.name;
}

class AlertDefault : public ::testing::TestWithParam<DefaultPress> {};

} // namespace

TEST_P(AlertDefault, PressesTheRightmostButton)
{
	HeadlessApp app;
	std::atomic<int32> result(-1);
	std::thread caller([&] { result = ThreeButtons()->Go(); });
	int32 id = WaitForAlert(app);
	ASSERT_NE(id, BPrivate::kNoDisplayWindow);

	GetParam().press(app.Display(), id);
	caller.join();

	EXPECT_EQ(result, 2);
}

INSTANTIATE_TEST_SUITE_P(Alert, AlertDefault,
	::testing::Values(DefaultPress{"Enter",
						  [](BPrivate::HeadlessDisplay& display, int32 id) {
							  display.PressKey(id, kEnterKey);
						  }},
		DefaultPress{"CloseBox",
			[](BPrivate::HeadlessDisplay& display, int32 id) {
				display.Close(id);
			}}),
	[](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Alert, GrowsToFitTenFixedFontLinesAndItsButton)
{
	HeadlessApp app;
	const char* text =
		"          Zorvel\n\n     Written for the\n"
		"       Zorvel project\n\n      See README.md\n     in the source"
		"\n\n          2026\n\n";
	BAlert* alert = new BAlert("About", text, "Ok", NULL, NULL,
		B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_INFO_ALERT);
	alert->TextView()->SetFontAndColor(be_fixed_font, B_FONT_ALL, NULL);
	std::atomic<int32> result(-1);
	std::thread caller([&] { result = alert->Go(); });
	int32 id = WaitForAlert(app, "About");
	ASSERT_NE(id, BPrivate::kNoDisplayWindow);

	app.WithWindow(id, [&](BWindow* window) {
		BTextView* view = static_cast<BAlert*>(window)->TextView();
		EXPECT_EQ(view->CountLines(), 10);
		BFont font;
		rgb_color color;
		view->GetFontAndColor(&font, &color);
		EXPECT_TRUE(font.IsFixed());
		// Every line is inside the text view, which is inside the window,
		// above the button.
		BRect textFrame = view->Frame();
		EXPECT_GE(textFrame.Height() + 1, 10 * view->LineHeight());
		BRect button = static_cast<BAlert*>(window)->ButtonAt(0)->Frame();
		EXPECT_GT(button.top, textFrame.bottom);
		EXPECT_TRUE(window->Bounds().Contains(button));
		EXPECT_TRUE(window->Bounds().Contains(textFrame));
		for (int32 i = 0; i < view->CountLines(); i++)
			EXPECT_LE(view->LineWidth(i), textFrame.Width() + 1);
		EXPECT_EQ(window->Feel(), B_MODAL_APP_WINDOW_FEEL);
	});
	ClickButton(app, 0, "About");
	caller.join();
	EXPECT_EQ(result, 0);
}
