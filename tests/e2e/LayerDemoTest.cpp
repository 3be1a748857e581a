// The layer on a real X display: the demo's windows, pixels, keys, clicks,
// modality and the close box, through Xvfb, openbox, xdotool and XTest.
#include <gtest/gtest.h>

#include <KeyCodes.h>

#include "X11KeyTable.h"
#include "XSession.h"
#include "layer_demo/DemoColors.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <regex>

using namespace BPrivate;

namespace {

const rgb_color kPanel = {216, 216, 216, 255};

// The top-left pixel of the demo's key cell of `key`.
int
CellX(int key)
{
	return 20 + 14 * (key % 16);
}
int
CellY(int key)
{
	return 120 + 14 * (key / 16);
}

unsigned
XKey(uint8 key)
{
	return KeyCodeToXKeycode(key);
}

rgb_color
PixelAt(const Framebuffer& picture, int x, int y)
{
	return Framebuffer::Unpack(picture.Pixel(x, y));
}

std::string
ColorText(rgb_color color)
{
	return std::to_string(color.red) + "," + std::to_string(color.green) + ","
		+ std::to_string(color.blue);
}

#define EXPECT_PIXEL(picture, x, y, color) \
	EXPECT_EQ(ColorText(PixelAt(picture, x, y)), ColorText(color)) \
		<< "at " << (x) << "," << (y)

class LayerDemo : public ::testing::Test {
protected:
	void StartDemo()
	{
		fDemo = &fSession.Start({"layer_demo"});
		fWindow = fSession.WaitForWindow("Layer Demo");
		ASSERT_NE(fWindow, 0u) << fDemo->Errors();
		fSession.Activate(fWindow);
		// The window thread has drawn once the first picture is there.
		ASSERT_TRUE(WaitForPixel(fWindow, 20, 20, kDemoRed));
		// And takes input: a click reaches it before any key is sent (on a
		// loaded machine the window manager could still be busy with the
		// keyboard a load just changed).
		fSession.Click(fWindow, 350, 260);
		ASSERT_TRUE(fDemo->WaitForOutput("mouse-down DemoView 350 260"))
			<< fDemo->Output();
	}

	bool WaitForPixel(Window window, int x, int y, rgb_color color)
	{
		for (int i = 0; i < 200; i++) {
			if (PixelAt(fSession.Capture(window), x, y) == color)
				return true;
			e2e::SleepMs(10);
		}
		return false;
	}

	// A window of another client, shown.
	void OpenOtherProgram(Window* other)
	{
		Display* display = fSession.Connection();
		*other = XCreateSimpleWindow(
			display, DefaultRootWindow(display), 600, 100, 200, 200, 0, 0, 0);
		XStoreName(display, *other, "Other Program");
		XMapWindow(display, *other);
		XSync(display, False);
		ASSERT_NE(fSession.WaitForWindow("Other Program"), 0u);
	}

	// The lines of the demo's output that match `pattern`.
	int CountLines(const std::string& pattern)
	{
		std::string output = fDemo->Output();
		std::regex line(pattern);
		return std::distance(
			std::sregex_iterator(output.begin(), output.end(), line),
			std::sregex_iterator());
	}

	e2e::XSession fSession;
	e2e::ChildProcess* fDemo = nullptr;
	Window fWindow = 0;
};

} // namespace

TEST_F(LayerDemo, ShowsItsWindowAtItsFrameWithWhatItPainted)
{
	ASSERT_NO_FATAL_FAILURE(StartDemo());
	e2e::WindowGeometry geometry = fSession.Geometry(fWindow);
	EXPECT_EQ(geometry.x, 100);
	EXPECT_EQ(geometry.y, 80);
	EXPECT_EQ(geometry.width, 400);
	EXPECT_EQ(geometry.height, 300);

	XSizeHints hints;
	long supplied;
	ASSERT_TRUE(
		XGetWMNormalHints(fSession.Connection(), fWindow, &hints, &supplied));
	EXPECT_TRUE(hints.flags & PMinSize && hints.flags & PMaxSize);
	EXPECT_EQ(hints.min_width, 400);
	EXPECT_EQ(hints.max_width, 400);
	EXPECT_EQ(hints.max_height, 300);

	Framebuffer shot = fSession.Capture(fWindow);
	fSession.SaveScreenshot(shot, "layer_demo_start");
	// FillRect(20, 20, 119, 69) covers 20..119 × 20..69, edges included.
	EXPECT_PIXEL(shot, 20, 20, kDemoRed);
	EXPECT_PIXEL(shot, 119, 69, kDemoRed);
	EXPECT_PIXEL(shot, 120, 69, kPanel);
	EXPECT_PIXEL(shot, 119, 70, kPanel);
	EXPECT_PIXEL(shot, 150, 30, kDemoBlue);
	EXPECT_PIXEL(shot, 399, 299, kDemoPurple);
	EXPECT_PIXEL(shot, CellX(0), CellY(0), kDemoUnlit);
	EXPECT_PIXEL(shot, CellX(127) + 11, CellY(127) + 11, kDemoUnlit);
	EXPECT_PIXEL(shot, CellX(127) + 12, CellY(127), kPanel);

	int dark = 0;
	for (int y = 85; y < 104; y++) {
		for (int x = 20; x < 250; x++)
			dark += PixelAt(shot, x, y).red < 100;
	}
	EXPECT_GT(dark, 100) << "no text under the rectangles";
}

TEST_F(LayerDemo, ShowsTheKeysHeldAtEachKeyMessage)
{
	ASSERT_NO_FATAL_FAILURE(StartDemo());
	fSession.KeyDown(XKey(kKeyLeftShift));
	fSession.KeyDown(XKey(kKeyA));
	ASSERT_TRUE(fDemo->WaitForOutput("held 0x3c 0x4b")) << fDemo->Output();
	ASSERT_TRUE(WaitForPixel(fWindow, CellX(kKeyA), CellY(kKeyA), kDemoLit));

	Framebuffer shot = fSession.Capture(fWindow);
	fSession.SaveScreenshot(shot, "layer_demo_held_keys");
	for (int key = 0; key < 128; key++) {
		bool held = key == kKeyA || key == kKeyLeftShift;
		EXPECT_PIXEL(
			shot, CellX(key) + 5, CellY(key) + 5, held ? kDemoLit : kDemoUnlit);
	}

	// Letting go polls again (Shift), finds nothing held and keeps the
	// last combination.
	fSession.KeyUp(XKey(kKeyA));
	fSession.KeyUp(XKey(kKeyLeftShift));
	ASSERT_TRUE(fDemo->WaitForOutput("modifiers-changed modifiers=0x0 "));
	EXPECT_PIXEL(
		fSession.Capture(fWindow), CellX(kKeyA), CellY(kKeyA), kDemoLit);
	fSession.KeyDown(XKey(kKeyS));
	ASSERT_TRUE(fDemo->WaitForOutput("held 0x3d\n"));
	fSession.KeyUp(XKey(kKeyS));
	std::string output = fDemo->Output();
	size_t released = output.find("modifiers-changed modifiers=0x0 ");
	EXPECT_EQ(output.find("held", released), output.find("held 0x3d\n"))
		<< output;
}

// The grid shows what the whole display holds: keys let go of and pressed
// while another program has the focus are seen on coming back.
TEST_F(LayerDemo, KeysChangedInAnotherProgramShowAtTheNextPoll)
{
	ASSERT_NO_FATAL_FAILURE(StartDemo());
	fSession.KeyDown(XKey(kKeyA));
	ASSERT_TRUE(fDemo->WaitForOutput("held 0x3c\n")) << fDemo->Output();
	Window other = 0;
	ASSERT_NO_FATAL_FAILURE(OpenOtherProgram(&other));
	fSession.Activate(other);
	fSession.KeyUp(XKey(kKeyA));
	fSession.KeyDown(XKey(kKeyD));
	fSession.Activate(fWindow);

	fSession.KeyDown(XKey(kKeyS));
	EXPECT_TRUE(fDemo->WaitForOutput("held 0x3d 0x3e\n")) << fDemo->Output();
	fSession.KeyUp(XKey(kKeyS));
	fSession.KeyUp(XKey(kKeyD));
}

TEST_F(LayerDemo, SendsKeyMessagesByKindFromTheSystemKeymap)
{
	// A keymap where the letter A yields nothing.
	e2e::RunResult current = fSession.Run({"keymap", "-d"});
	ASSERT_EQ(current.status, 0) << current.errors;
	std::string unmapped =
		std::regex_replace(current.output, std::regex("Key 0x3C = [^\n]*"),
			"Key 0x3C = ''  ''  ''  ''  ''  ''  ''  ''  ''");
	ASSERT_NE(unmapped, current.output);
	e2e::RunResult load = fSession.Run({"keymap", "-l"}, unmapped);
	ASSERT_NE(load.status, 1) << load.errors;
	ASSERT_EQ(fSession.Run({"keymap", "-d"}).output, unmapped);

	ASSERT_NO_FATAL_FAILURE(StartDemo());
	struct Step {
		uint8 key;
		bool down;
		const char* line;
	};
	const Step steps[] = {
		{kKeyS, true, "main key-down key=0x3d modifiers=0x0 bytes=73"},
		{kKeyS, false, "main key-up key=0x3d"},
		{kKeyF1, true, "main key-down key=0x02 modifiers=0x0 bytes=10"},
		{kKeyA, true, "main unmapped-key-down key=0x3c"},
		{kKeyA, false, "main unmapped-key-up key=0x3c"},
		{kKeyLeftShift, true, "main modifiers-changed modifiers=0x101 "},
		{kKeyS, true, "main key-down key=0x3d modifiers=0x101 bytes=53"},
		{kKeyS, false, "main key-up key=0x3d"},
		{kKeyLeftShift, false, "main modifiers-changed modifiers=0x0 "},
		{kKeyCapsLock, true, "main modifiers-changed modifiers=0x8 "},
		// Letting go of a lock key changes nothing.
		{kKeyCapsLock, false, nullptr},
		{kKeyS, true, "main key-down key=0x3d modifiers=0x8 bytes=53"},
	};
	for (const Step& step : steps) {
		if (step.down)
			fSession.KeyDown(XKey(step.key));
		else
			fSession.KeyUp(XKey(step.key));
		if (step.line != nullptr) {
			EXPECT_TRUE(fDemo->WaitForOutput(step.line))
				<< "no \"" << step.line << "\" in:\n"
				<< fDemo->Output();
		}
	}
	// A key with a modifier role sends no key message of its own.
	EXPECT_EQ(CountLines("key-(down|up) key=0x(4b|3b)"), 0);
	EXPECT_EQ(CountLines("modifiers-changed"), 3);
}

TEST_F(LayerDemo, AModifierLetGoOfInAnotherProgramIsNotLeftHeld)
{
	ASSERT_NO_FATAL_FAILURE(StartDemo());
	fSession.KeyDown(XKey(kKeyLeftShift));
	ASSERT_TRUE(fDemo->WaitForOutput("modifiers-changed modifiers=0x101 "));

	Window other = 0;
	ASSERT_NO_FATAL_FAILURE(OpenOtherProgram(&other));
	fSession.Activate(other);
	fSession.KeyUp(XKey(kKeyLeftShift));
	fSession.Activate(fWindow);

	fSession.KeyDown(XKey(kKeyS));
	EXPECT_TRUE(
		fDemo->WaitForOutput("main key-down key=0x3d modifiers=0x0 bytes=73"))
		<< fDemo->Output();
	fSession.KeyUp(XKey(kKeyS));
}

TEST_F(LayerDemo, DeliversAClickToTheViewUnderIt)
{
	ASSERT_NO_FATAL_FAILURE(StartDemo());
	// X buttons 1, 2, 3 are Be's primary, tertiary and secondary; 4 and 5
	// are the wheel's steps up and down.
	const struct {
		int x, y, button;
		const char* line;
	} clicks[] = {
		{150, 30, 1, "mouse-down ClickPad 10 10 buttons=1\n"},
		{239, 69, 3, "mouse-down ClickPad 99 49 buttons=2\n"},
		{160, 40, 2, "mouse-down ClickPad 20 20 buttons=4\n"},
		{240, 69, 1, "mouse-down DemoView 240 69"},
		{60, 200, 1, "mouse-down DemoView 60 200"},
		{60, 200, 5, "wheel 1\n"},
		{60, 200, 4, "wheel -1\n"},
	};
	for (const auto& click : clicks) {
		fSession.Click(fWindow, click.x, click.y, click.button);
		EXPECT_TRUE(fDemo->WaitForOutput(click.line))
			<< "no \"" << click.line << "\" in:\n"
			<< fDemo->Output();
	}
	// The pad repainted itself, darker at each click.
	EXPECT_TRUE(WaitForPixel(fWindow, 150, 30,
		make_color(
			kDemoBlue.red / 8, kDemoBlue.green / 8, kDemoBlue.blue / 8)));
}

TEST_F(LayerDemo, AModalWindowTakesTheInputAndTheOneUnderItNone)
{
	ASSERT_NO_FATAL_FAILURE(StartDemo());
	fSession.Click(fWindow, 380, 280);
	Window modal = fSession.WaitForWindow("Demo Modal");
	ASSERT_NE(modal, 0u) << fDemo->Output();

	e2e::WindowGeometry geometry = fSession.Geometry(modal);
	EXPECT_EQ(geometry.x, 250);
	EXPECT_EQ(geometry.y, 250);
	EXPECT_EQ(geometry.width, 200);
	EXPECT_EQ(geometry.height, 100);

	Window owner = 0;
	EXPECT_TRUE(XGetTransientForHint(fSession.Connection(), modal, &owner));
	EXPECT_EQ(owner, fWindow);
	std::vector<std::string> states = fSession.WindowStates(modal);
	EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_MODAL"),
		states.end());

	fSession.Activate(modal);
	fSession.Click(modal, 50, 50);
	ASSERT_TRUE(fDemo->WaitForOutput("mouse-down ModalPad 50 50"));
	fSession.PressKey(XKey(kKeyS));
	ASSERT_TRUE(fDemo->WaitForOutput("modal key-down key=0x3d"));

	// Input for the window under it is dropped: a click and keys sent to
	// it arrive before the next click on the modal window, and leave no trace.
	fSession.Click(fWindow, 150, 30);
	XSetInputFocus(fSession.Connection(), fWindow, RevertToParent, CurrentTime);
	fSession.PressKey(XKey(kKeyD));
	fSession.Click(modal, 60, 60);
	ASSERT_TRUE(fDemo->WaitForOutput("mouse-down ModalPad 60 60"));
	fSession.SaveScreenshot(fSession.CaptureScreen(), "layer_demo_modal");
	EXPECT_EQ(CountLines("ClickPad"), 0) << fDemo->Output();
	EXPECT_EQ(CountLines("main key"), 0) << fDemo->Output();

	fSession.Close(modal);
	ASSERT_TRUE(fDemo->WaitForOutput("modal-closed"));
	ASSERT_TRUE(fSession.WaitForNoWindow("Demo Modal"));
	fSession.Click(fWindow, 150, 30);
	EXPECT_TRUE(fDemo->WaitForOutput("mouse-down ClickPad 10 10"))
		<< fDemo->Output();
}

TEST_F(LayerDemo, ABusyWindowStillShowsItsPictureWhenUncovered)
{
	ASSERT_NO_FATAL_FAILURE(StartDemo());
	fSession.PressKey(XKey(kKeyF12));
	ASSERT_TRUE(fDemo->WaitForOutput("busy\n"));

	// A window over it and gone again: the server asks for the picture
	// (Expose), which only the display thread can give now.
	Display* display = fSession.Connection();
	XSetWindowAttributes attributes;
	attributes.override_redirect = True;
	attributes.background_pixel = 0;
	Window cover = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 600,
		500, 0, CopyFromParent, InputOutput, CopyFromParent,
		CWOverrideRedirect | CWBackPixel, &attributes);
	XMapRaised(display, cover);
	XSync(display, False);
	ASSERT_TRUE(WaitForPixel(fWindow, 20, 20, rgb_color{0, 0, 0, 255}));
	XDestroyWindow(display, cover);
	XSync(display, False);

	EXPECT_TRUE(WaitForPixel(fWindow, 20, 20, kDemoRed));
	Framebuffer shot = fSession.Capture(fWindow);
	EXPECT_PIXEL(shot, 150, 30, kDemoBlue);
	EXPECT_PIXEL(shot, CellX(0), CellY(0), kDemoUnlit);
	EXPECT_EQ(fDemo->Output().find("idle"), std::string::npos)
		<< "the window was not busy all along";
}

TEST_F(LayerDemo, TheCloseBoxEndsTheDemo)
{
	ASSERT_NO_FATAL_FAILURE(StartDemo());
	fSession.Close(fWindow);
	EXPECT_EQ(fDemo->Wait(), 0) << fDemo->Errors();
	// The application asks its windows again when it quits, and may find
	// this one still quitting.
	EXPECT_GE(CountLines("quit-requested\n"), 1);
	EXPECT_EQ(CountLines("exit\n"), 1);
	EXPECT_TRUE(fSession.WaitForNoWindow("Layer Demo"));
}

TEST(LayerDemoWithoutDisplay, SaysSoAndFails)
{
	const struct {
		const char* display; // NULL: DISPLAY unset
		const char* message;
	} cases[] = {
		{"DISPLAY=:64999", "cannot open display :64999\n"},
		{"DISPLAY=:\x1b]0;owned\x07",
			"cannot open display :\\x1B]0;owned\\x07\n"},
		{NULL, "cannot open display (DISPLAY is not set)\n"},
	};
	for (const auto& c : cases) {
		std::vector<std::string> environment = {
			std::string("PATH=") + getenv("PATH")};
		if (c.display != NULL)
			environment.push_back(c.display);
		e2e::ChildProcess demo({"layer_demo"}, environment,
			std::string(getenv("XDG_CONFIG_HOME")) + "/layer_demo_no_display");
		EXPECT_EQ(demo.Wait(), 1);
		EXPECT_EQ(demo.Errors(), c.message);
	}
}
