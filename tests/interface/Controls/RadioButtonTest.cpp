// BRadioButton: radio buttons of one parent exclude each other; a click
// invokes, SetValue sends nothing.
#include <Box.h>
#include <RadioButton.h>

#include "ControlLook.h"
#include "ControlsWindow.h"

#include <gtest/gtest.h>

namespace {

// Checks which radio buttons are on, which messages reach the window and what is drawn. ShowRadios
// puts three buttons in a box and a fourth beside the box; the tests change them by click or by
// SetValue, then compare all four through Values, the outside one last. The label test builds a
// smaller window of its own and looks at the drawn pixels.
const uint32 kCodes[] = {'MdNM', 'MdCL', 'MdSL'};
// Both arrays run parallel to Radios::buttons, so entry i of each belongs to button i.
const char* kLabels[] = {"None", "Caps Lock", "Scroll Lock"};

struct Radios {
	ControlsWindow* window;
	BRadioButton* buttons[3];
	BRadioButton* elsewhere;
	int32 id;
};

// Three radio buttons in a box, and one more outside it.
Radios
ShowRadios(HeadlessApp& app)
{
	Radios radios;
	radios.window = new ControlsWindow(BRect(100, 100, 260, 240), "Radios");
	BBox* box = new BBox(BRect(10, 10, 150, 100), "Box1", B_FOLLOW_NONE);
	radios.window->Host()->AddChild(box);
	for (int32 i = 0; i < 3; i++) {
		// Rows are 20 pixels apart and 15 high in the box's coordinates: i = 2 gives top 60 and
		// bottom 75.
		radios.buttons[i] =
			new BRadioButton(BRect(20, 20 + 20 * i, 125, 35 + 20 * i),
				kLabels[i], kLabels[i], new BMessage(kCodes[i]));
		box->AddChild(radios.buttons[i]);
	}
	radios.elsewhere = new BRadioButton(
		BRect(20, 110, 125, 125), "Other", "Other", new BMessage('Othr'));
	radios.window->Host()->AddChild(radios.elsewhere);
	// Turned on before any test acts, so exclusion that reached across parents would show as a 0
	// in the last place of Values.
	radios.elsewhere->SetValue(B_CONTROL_ON);
	radios.window->Show();
	radios.id = app.Display().WaitForWindow("Radios");
	return radios;
}

std::vector<int32>
Values(HeadlessApp& app, const Radios& radios)
{
	std::vector<int32> values;
	app.WithWindow(radios.id, [&](BWindow*) {
		for (BRadioButton* radio : radios.buttons)
			values.push_back(radio->Value());
		values.push_back(radios.elsewhere->Value());
	});
	return values;
}

} // namespace

TEST(RadioButton, ClickTurnsOneOnTheOthersOffAndInvokes)
{
	HeadlessApp app;
	Radios radios = ShowRadios(app);

	app.Display().Click(
		radios.id, CentreInWindow(app, radios.id, radios.buttons[1]));
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(Values(app, radios), (std::vector<int32>{0, 1, 0, 1}));

	app.Display().Click(
		radios.id, CentreInWindow(app, radios.id, radios.buttons[2]));
	ASSERT_TRUE(app.WaitIdle());
	// Another parent's radio button is not part of the set.
	EXPECT_EQ(Values(app, radios), (std::vector<int32>{0, 0, 1, 1}));
	// Two clicks give two codes: the button that the second click switches off sends nothing.
	EXPECT_EQ(radios.window->Codes(), (std::vector<uint32>{'MdCL', 'MdSL'}));
}

TEST(RadioButton, SetValueExcludesButSendsNothing)
{
	HeadlessApp app;
	Radios radios = ShowRadios(app);

	app.WithWindow(radios.id, [&](BWindow*) {
		radios.buttons[0]->SetValue(B_CONTROL_ON);
		// Turning on the third must turn off the first, set just before it.
		radios.buttons[2]->SetValue(B_CONTROL_ON);
	});
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(Values(app, radios), (std::vector<int32>{0, 0, 1, 1}));
	EXPECT_TRUE(radios.window->Codes().empty());
}

TEST(RadioButton, DotShowsTheValue)
{
	HeadlessApp app;
	Radios radios = ShowRadios(app);
	app.WithWindow(radios.id,
		[&](BWindow*) { radios.buttons[1]->SetValue(B_CONTROL_ON); });
	ASSERT_TRUE(app.WaitIdle());

	// The dot sits in the middle of the round box at the left.
	for (int32 i = 0; i < 3; i++) {
		BPoint dot =
			InWindow(app, radios.id, radios.buttons[i], BPoint(6.5, 7.5));
		EXPECT_EQ(app.Display().PixelAt(radios.id, (int32)dot.x, (int32)dot.y),
			i == 1 ? BPrivate::ControlLook::TextColor()
				   : BPrivate::ControlLook::ShineColor())
			<< kLabels[i];
	}
}

TEST(RadioButton, LongestLabelFitsItsFrame)
{
	HeadlessApp app;
	ControlsWindow* window = new ControlsWindow(BRect(0, 0, 160, 60), "Fit");
	// The button stays off, because a dot in the text colour would lie left of x 32 and could be
	// taken for the start of the text.
	window->Host()->AddChild(new BRadioButton(BRect(20, 20, 125, 35),
		"RightCommand", "Right Command", new BMessage('MdRC')));
	window->Show();
	int32 id = app.Display().WaitForWindow("Fit");
	ASSERT_TRUE(app.WaitIdle());

	BRect text = DarkPixels(app.Display(), id, BRect(20, 20, 125, 35));
	ASSERT_TRUE(text.IsValid());
	EXPECT_GT(text.left, 20 + 12);
	EXPECT_LT(text.right, 125);
	EXPECT_GT(text.top, 20);
	EXPECT_LT(text.bottom, 35);
}
