// The controls on a real X display, through controls_demo: buttons, radio
// buttons, menus, the list with its scroll bar and an alert, clicked with
// xdotool; screenshots of each for the eye (build/screenshots/controls-*).
#include <gtest/gtest.h>

#include <KeyCodes.h>

#include "X11KeyTable.h"
#include "XSession.h"

namespace {

const rgb_color kPanel = {216, 216, 216, 255};

class ControlsDemo : public ::testing::Test {
protected:
	void SetUp() override
	{
		fDemo = &fSession.Start({"controls_demo"});
		fWindow = fSession.WaitForWindow("Controls Demo");
		ASSERT_NE(fWindow, 0u) << fDemo->Errors();
		fSession.Activate(fWindow);
		ASSERT_TRUE(WaitForPixel(fWindow, 5, 25, kPanel));
	}

	bool WaitForPixel(Window window, int x, int y, rgb_color color)
	{
		for (int i = 0; i < 200; i++) {
			BPrivate::Framebuffer shot = fSession.Capture(window);
			if (x < shot.Width() && y < shot.Height()
				&& BPrivate::Framebuffer::Unpack(shot.Pixel(x, y)) == color)
				return true;
			e2e::SleepMs(10);
		}
		return false;
	}

	void Shoot(Window window, const char* name)
	{
		fSession.SaveScreenshot(fSession.CaptureSettled(window), name);
	}

	// Opens the File menu and clicks its item `index` (rows 18 apart).
	void ChooseFromFile(int index, const char* shot = NULL)
	{
		fSession.Click(fWindow, 15, 9);
		// The list's dark outline at its left edge, under the title.
		ASSERT_TRUE(WaitForPixel(fWindow, 2, 30, make_color(96, 96, 96)));
		if (shot != NULL)
			Shoot(fWindow, shot);
		fSession.Click(fWindow, 40, 30 + 18 * index);
	}

	e2e::XSession fSession;
	e2e::ChildProcess* fDemo = nullptr;
	Window fWindow = 0;
};

} // namespace

TEST_F(ControlsDemo, ButtonsAndRadioButtonsReachTheWindow)
{
	Shoot(fWindow, "controls");
	// "Cancel" is at (20, 185) in the box, the box at (10, 10) under the
	// 19-pixel menu bar.
	fSession.Click(fWindow, 30 + 22, 214 + 10);
	EXPECT_TRUE(fDemo->WaitForOutput("controls 'Cncl'")) << fDemo->Output();
	// "Caps Lock" in the inner box at (10, 85).
	fSession.Click(fWindow, 35 + 30, 19 + 10 + 85 + 40 + 7);
	EXPECT_TRUE(fDemo->WaitForOutput("controls 'MdCL'")) << fDemo->Output();
	Shoot(fWindow, "controls-clicked");

	fSession.Close(fWindow);
	EXPECT_EQ(fDemo->Wait(), 0) << fDemo->Errors();
}

TEST_F(ControlsDemo, ListScrollsToItsLastRowAndSelectsIt)
{
	ASSERT_NO_FATAL_FAILURE(ChooseFromFile(0, "controls-menu"));
	Window list = fSession.WaitForWindow("Select a table");
	ASSERT_NE(list, 0u) << fDemo->Output();
	fSession.Activate(list);
	ASSERT_TRUE(WaitForPixel(list, 5, 5, kPanel));

	fSession.MovePointer(list, 100, 150);
	const BPrivate::Framebuffer unscrolled = fSession.CaptureSettled(list);
	fSession.Run({"xdotool", "click", "--repeat", "40", "--delay", "5", "5"});
	fSession.CaptureSettled(list, &unscrolled);
	fSession.Click(list, 100, 303);
	fSession.Click(list, 170, 330);
	EXPECT_TRUE(fDemo->WaitForOutput("list selected 103")) << fDemo->Output();
	Shoot(list, "controls-list");

	fSession.Close(fWindow);
	EXPECT_EQ(fDemo->Wait(), 0) << fDemo->Errors();
}

TEST_F(ControlsDemo, AlertReturnsTheDefaultButtonOnEnter)
{
	ASSERT_NO_FATAL_FAILURE(ChooseFromFile(1));
	Window alert = fSession.WaitForWindow("Keymap");
	ASSERT_NE(alert, 0u) << fDemo->Output();
	fSession.Activate(alert);
	Shoot(alert, "controls-alert");

	fSession.PressKey(BPrivate::KeyCodeToXKeycode(0x47));
	EXPECT_TRUE(fDemo->WaitForOutput("alert 2")) << fDemo->Output();
	EXPECT_TRUE(fSession.WaitForNoWindow("Keymap"));

	fSession.Close(fWindow);
	EXPECT_EQ(fDemo->Wait(), 0) << fDemo->Errors();
}
