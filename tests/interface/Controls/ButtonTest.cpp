// BButton on the headless display: a click reaches the window once through
// a target view, a press released outside sends nothing, the pressed look.
#include <Button.h>

#include "ControlLook.h"
#include "ControlsWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace BPrivate::ControlLook;

const uint32 kPressed = 'Prss';

struct Release {
	const char* name;
	BPoint offset;		// from the press, which is at the button's centre
	size_t codes;
};

class ButtonRelease : public ::testing::TestWithParam<Release> {};

}	// namespace

TEST_P(ButtonRelease, InvokesOnlyWhenReleasedInside)
{
	HeadlessApp app;
	ControlsWindow* window = new ControlsWindow(BRect(50, 50, 250, 150),
		"Buttons");
	BButton* button = new BButton(BRect(20, 30, 65, 50), NULL,
		"Cancel", new BMessage(kPressed), B_FOLLOW_ALL_SIDES,
		B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE);
	window->Host()->AddChild(button);
	// The view handles nothing, so the code goes on to the window.
	button->SetTarget(window->Host());
	window->Show();
	int32 id = app.Display().WaitForWindow("Buttons");
	BPoint centre = CentreInWindow(app, id, button);

	app.Display().MouseDown(id, centre);
	app.Display().MouseMove(id, centre + GetParam().offset);
	app.Display().MouseUp(id, centre + GetParam().offset);
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(window->Codes(), std::vector<uint32>(GetParam().codes,
		kPressed));
}

INSTANTIATE_TEST_SUITE_P(Button, ButtonRelease, ::testing::Values(
	Release{"Inside", BPoint(10, 5), 1},
	Release{"OnTheEdge", BPoint(22, 10), 1},
	Release{"JustOutside", BPoint(23, 10), 0},
	Release{"FarAway", BPoint(100, 60), 0}),
	[](const auto& info) { return std::string(info.param.name); });

TEST(Button, DrawnPushedInWhilePressedAndInside)
{
	HeadlessApp app;
	ControlsWindow* window = new ControlsWindow(BRect(50, 50, 250, 150),
		"Pushed");
	BButton* button = new BButton(BRect(20, 30, 65, 50), NULL, "Cancel",
		new BMessage(kPressed));
	window->Host()->AddChild(button);
	window->Show();
	int32 id = app.Display().WaitForWindow("Pushed");
	ASSERT_TRUE(app.WaitIdle());
	// The face's top edge: shine when up, dark when pushed in.
	auto corner = [&] { return app.Display().PixelAt(id, 22, 31); };
	auto face = [&] { return app.Display().PixelAt(id, 24, 34); };
	EXPECT_EQ(corner(), ShineColor());
	EXPECT_EQ(face(), ButtonFaceColor(false));
	// The outline leaves the corner pixel out.
	EXPECT_EQ(app.Display().PixelAt(id, 20, 30), PanelColor());
	EXPECT_EQ(app.Display().PixelAt(id, 21, 30), DarkShadowColor());

	app.Display().MouseDown(id, BPoint(40, 40));
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(corner(), DarkShadowColor());
	EXPECT_EQ(face(), ButtonFaceColor(true));

	app.Display().MouseMove(id, BPoint(120, 40));
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(corner(), ShineColor());

	app.Display().MouseMove(id, BPoint(41, 40));
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(corner(), DarkShadowColor());

	app.Display().MouseUp(id, BPoint(41, 40));
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(corner(), ShineColor());
	EXPECT_EQ(window->Codes(), std::vector<uint32>{kPressed});
}

TEST(Button, DefaultTargetIsTheWindow)
{
	HeadlessApp app;
	ControlsWindow* window = new ControlsWindow(BRect(50, 50, 250, 150),
		"Default");
	BButton* button = new BButton(BRect(20, 30, 65, 50), NULL, "Ok",
		new BMessage(kPressed));
	window->Host()->AddChild(button);
	window->Show();
	int32 id = app.Display().WaitForWindow("Default");

	app.Display().Click(id, CentreInWindow(app, id, button));
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(window->Codes(), std::vector<uint32>{kPressed});
	app.WithWindow(id, [&](BWindow*) {
		EXPECT_EQ(button->Target(), window);
	});
}

namespace {

// The push buttons of the program's windows, at their sizes.
struct Fit {
	const char* label;
	BRect frame;
};

class ButtonLabel : public ::testing::TestWithParam<Fit> {};

}	// namespace

TEST_P(ButtonLabel, FitsInsideTheFace)
{
	HeadlessApp app;
	ControlsWindow* window = new ControlsWindow(BRect(0, 0, 200, 60), "Fit");
	BRect frame = GetParam().frame;
	window->Host()->AddChild(new BButton(frame, NULL, GetParam().label,
		new BMessage(kPressed)));
	window->Show();
	int32 id = app.Display().WaitForWindow("Fit");
	ASSERT_TRUE(app.WaitIdle());

	BRect text = DarkPixels(app.Display(), id, frame);
	ASSERT_TRUE(text.IsValid());
	EXPECT_GE(text.left, frame.left + 3);
	EXPECT_LE(text.right, frame.right - 3);
	EXPECT_GE(text.top, frame.top + 2);
	EXPECT_LE(text.bottom, frame.bottom - 2);
	// Centred: as much room on the left as on the right, give or take one.
	EXPECT_NEAR(text.left - frame.left, frame.right - text.right, 2);
}

INSTANTIATE_TEST_SUITE_P(Button, ButtonLabel, ::testing::Values(
	Fit{"Cancel", BRect(20, 20, 65, 40)},
	Fit{"Modify", BRect(20, 20, 65, 40)},
	Fit{"Prev", BRect(20, 20, 70, 40)},
	Fit{"Table", BRect(20, 20, 70, 35)},
	Fit{"Select", BRect(20, 20, 110, 40)}),
	[](const auto& info) { return std::string(info.param.label); });
