// BButton on the headless display: a click reaches the window once through
// a target view, a press released outside sends nothing, the pressed look.
#include <Button.h>

#include "ControlLook.h"
#include "ControlsWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace BPrivate::ControlLook;

const uint32 kPressed = 'Prss';

struct ShownButton {
	ControlsWindow* window;
	BButton* button;
	int32 id;
};

// A button on the host view of a new window, targeted at the host view
// when asked (which hands the code on to the window).
ShownButton
ShowButton(HeadlessApp& app, bool targetHost = false,
	const char* label = "Cancel", BRect frame = BRect(20, 30, 65, 50))
{
	ShownButton shown;
	shown.window = new ControlsWindow(BRect(50, 50, 250, 150), "Buttons");
	shown.button = new BButton(frame, NULL, label, new BMessage(kPressed),
		B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE);
	shown.window->Host()->AddChild(shown.button);
	if (targetHost)
		shown.button->SetTarget(shown.window->Host());
	shown.window->Show();
	shown.id = app.Display().WaitForWindow("Buttons");
	EXPECT_TRUE(app.WaitIdle());
	return shown;
}

struct Release {
	const char* name;
	BPoint offset; // from the press, which is at the button's centre
	size_t codes;
};

// Names the case in test listings.
void
PrintTo(const Release& value, std::ostream* out)
{
	*out << value.name;
}

class ButtonRelease : public ::testing::TestWithParam<Release> {};

} // namespace

TEST_P(ButtonRelease, InvokesOnlyWhenReleasedInside)
{
	HeadlessApp app;
	ShownButton shown = ShowButton(app, true);
	int32 id = shown.id;
	BPoint centre = CentreInWindow(app, id, shown.button);

	app.Display().MouseDown(id, centre);
	app.Display().MouseMove(id, centre + GetParam().offset);
	app.Display().MouseUp(id, centre + GetParam().offset);
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(
		shown.window->Codes(), std::vector<uint32>(GetParam().codes, kPressed));
}

INSTANTIATE_TEST_SUITE_P(Button, ButtonRelease,
	::testing::Values(Release{"Inside", BPoint(10, 5), 1},
		Release{"OnTheEdge", BPoint(22, 10), 1},
		Release{"JustOutside", BPoint(23, 10), 0},
		Release{"FarAway", BPoint(100, 60), 0}),
	[](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Button, DrawnPushedInWhilePressedAndInside)
{
	HeadlessApp app;
	ShownButton shown = ShowButton(app);
	int32 id = shown.id;
	// The face's top edge: shine when up, dark when pushed in.
	auto corner = [&] {
		return app.Display().PixelAt(id, 22, 31);
	};
	auto face = [&] {
		return app.Display().PixelAt(id, 24, 34);
	};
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
	EXPECT_EQ(shown.window->Codes(), std::vector<uint32>{kPressed});
}

TEST(Button, DefaultTargetIsTheWindow)
{
	HeadlessApp app;
	ShownButton shown = ShowButton(app);

	app.Display().Click(shown.id, CentreInWindow(app, shown.id, shown.button));
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(shown.window->Codes(), std::vector<uint32>{kPressed});
	app.WithWindow(shown.id,
		[&](BWindow*) { EXPECT_EQ(shown.button->Target(), shown.window); });
}

namespace {

// The push buttons of the program's windows, at their sizes.
struct Fit {
	const char* label;
	BRect frame;
};

// Names the case in test listings.
void
PrintTo(const Fit& value, std::ostream* out)
{
	*out << value.label;
}

class ButtonLabel : public ::testing::TestWithParam<Fit> {};

} // namespace

TEST_P(ButtonLabel, FitsInsideTheFace)
{
	HeadlessApp app;
	BRect frame = GetParam().frame;
	ShownButton shown = ShowButton(app, false, GetParam().label, frame);
	int32 id = shown.id;

	BRect text = DarkPixels(app.Display(), id, frame);
	ASSERT_TRUE(text.IsValid());
	EXPECT_GE(text.left, frame.left + 3);
	EXPECT_LE(text.right, frame.right - 3);
	EXPECT_GE(text.top, frame.top + 2);
	EXPECT_LE(text.bottom, frame.bottom - 2);
	// Centred: as much room on the left as on the right, give or take one.
	EXPECT_NEAR(text.left - frame.left, frame.right - text.right, 2);
}

INSTANTIATE_TEST_SUITE_P(Button, ButtonLabel,
	::testing::Values(Fit{"Cancel", BRect(20, 20, 65, 40)},
		Fit{"Modify", BRect(20, 20, 65, 40)},
		Fit{"Prev", BRect(20, 20, 70, 40)}, Fit{"Table", BRect(20, 20, 70, 35)},
		Fit{"Select", BRect(20, 20, 110, 40)}),
	[](const auto& caseInfo) { return std::string(caseInfo.param.label); });

TEST(Button, DisabledTakesNoClick)
{
	HeadlessApp app;
	ShownButton shown = ShowButton(app);
	app.WithWindow(
		shown.id, [&](BWindow*) { shown.button->SetEnabled(false); });

	app.Display().Click(shown.id, CentreInWindow(app, shown.id, shown.button));
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_TRUE(shown.window->Codes().empty());
	BRect text = DarkPixels(app.Display(), shown.id, BRect(20, 30, 65, 50));
	EXPECT_FALSE(text.IsValid()) << "the label is greyed";
}
