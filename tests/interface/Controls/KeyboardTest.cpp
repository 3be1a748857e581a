// Keyboard navigation on the headless display, with keys injected as raw key
// codes through the system keymap: Tab and Shift+Tab among the navigable
// views and the focus mark, Space and Enter on buttons and radio buttons, the
// default button, shortcuts (by the bytes the keymap gives), the arrows in a
// list, and a window where no view has the focus keeping every key.
#include <Box.h>
#include <Button.h>
#include <ListView.h>
#include <RadioButton.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <StringView.h>

#include "ControlLook.h"
#include "ControlsWindow.h"
#include "ListWindow.h"
#include "DefaultKeymap.h"
#include "KeyCodes.h"
#include "KeymapStore.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

using namespace BPrivate;
using namespace BPrivate::ControlLook;

const uint32 kFirst = 'Frst';
const uint32 kSecond = 'Scnd';
const uint32 kRadio = 'Rdio';
const uint32 kEscaped = 'Escp';

// A window of the host view's children, in this order: button "First",
// a label, radio buttons "One" and "Two", a hidden button, and a box with
// the button "Second", the default button.
struct Dialog {
	ControlsWindow* window;
	BButton* first;
	BRadioButton* one;
	BRadioButton* two;
	BButton* hidden;
	BButton* second;
	int32 id;
};

Dialog
ShowDialog(HeadlessApp& app)
{
	Dialog d;
	d.window = new ControlsWindow(BRect(50, 50, 300, 250), "Keys");
	BView* host = d.window->Host();
	d.first = new BButton(
		BRect(10, 10, 60, 30), "First", "First", new BMessage(kFirst));
	host->AddChild(d.first);
	host->AddChild(new BStringView(BRect(70, 10, 140, 25), "label", "Label",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE_JUMP));
	d.one = new BRadioButton(
		BRect(10, 40, 100, 55), "One", "One", new BMessage(kRadio));
	d.two = new BRadioButton(
		BRect(10, 60, 100, 75), "Two", "Two", new BMessage(kRadio));
	host->AddChild(d.one);
	host->AddChild(d.two);
	d.hidden = new BButton(
		BRect(150, 10, 200, 30), "Hidden", "Hidden", new BMessage('Hddn'));
	host->AddChild(d.hidden);
	d.hidden->Hide();
	BBox* box = new BBox(BRect(10, 90, 200, 150), "box");
	host->AddChild(box);
	d.second = new BButton(
		BRect(10, 20, 80, 40), "Second", "Second", new BMessage(kSecond));
	box->AddChild(d.second);
	d.window->SetDefaultButton(d.second);
	d.window->AddShortcut(B_ESCAPE, 0, new BMessage(kEscaped));
	d.window->Show();
	d.id = app.Display().WaitForWindow("Keys");
	EXPECT_TRUE(app.WaitIdle());
	return d;
}

BView*
Focus(HeadlessApp& app, const Dialog& d)
{
	BView* focus = NULL;
	app.WithWindow(
		d.id, [&](BWindow* window) { focus = window->CurrentFocus(); });
	return focus;
}

void
MakeFocus(HeadlessApp& app, const Dialog& d, BView* view)
{
	app.WithWindow(d.id, [&](BWindow*) { view->MakeFocus(); });
	EXPECT_TRUE(app.WaitIdle());
}

// How many pixels of the view's frame are in the focus colour.
int32
FocusPixels(HeadlessApp& app, int32 id, BView* view)
{
	BRect frame;
	app.WithWindow(id, [&](BWindow* window) {
		frame = view->ConvertToScreen(view->Bounds())
					.OffsetByCopy(-window->Frame().left, -window->Frame().top);
	});
	int32 count = 0;
	for (int32 y = (int32)frame.top; y <= (int32)frame.bottom; y++) {
		for (int32 x = (int32)frame.left; x <= (int32)frame.right; x++) {
			if (app.Display().PixelAt(id, x, y) == FocusColor())
				count++;
		}
	}
	return count;
}

} // namespace

TEST(Keyboard, TabAndShiftTabVisitTheNavigableViewsInTreeOrder)
{
	HeadlessApp app;
	Dialog d = ShowDialog(app);
	MakeFocus(app, d, d.first);
	// The label is not navigable, the hidden button is not shown.
	const std::vector<BView*> forward = {d.one, d.two, d.second, d.first};
	for (BView* expected : forward) {
		EXPECT_TRUE(app.PressKey(d.id, kKeyTab));
		EXPECT_EQ(Focus(app, d), expected) << expected->Name();
	}
	// Back with either Shift.
	const std::vector<BView*> backward = {d.second, d.two, d.one, d.first};
	for (uint32 shift : {kKeyLeftShift, kKeyRightShift}) {
		for (BView* expected : backward) {
			EXPECT_TRUE(app.PressKey(d.id, kKeyTab, shift));
			EXPECT_EQ(Focus(app, d), expected) << expected->Name() << shift;
		}
	}
	// Tab moves the focus only: nothing was invoked.
	EXPECT_TRUE(d.window->Codes().empty());
}

// A disabled control is out of the Tab order, and the arrows of a radio
// group pass over it.
TEST(Keyboard, DisabledControlsAreSkipped)
{
	HeadlessApp app;
	Dialog d = ShowDialog(app);
	BRadioButton* three = NULL;
	app.WithWindow(d.id, [&](BWindow*) {
		three = new BRadioButton(
			BRect(110, 40, 200, 55), "Three", "Three", new BMessage(kRadio));
		d.window->Host()->AddChild(three);
		d.two->SetEnabled(false);
		d.second->SetEnabled(false);
	});
	MakeFocus(app, d, d.first);
	for (BView* expected : {(BView*)d.one, (BView*)three, (BView*)d.first}) {
		EXPECT_TRUE(app.PressKey(d.id, kKeyTab));
		EXPECT_EQ(Focus(app, d), expected) << expected->Name();
	}
	MakeFocus(app, d, d.one);
	EXPECT_TRUE(app.PressKey(d.id, kKeyDown));
	EXPECT_EQ(Focus(app, d), three);
	app.WithWindow(d.id, [&](BWindow*) {
		EXPECT_EQ(three->Value(), B_CONTROL_ON);
		EXPECT_EQ(d.two->Value(), B_CONTROL_OFF);
	});
}

// The arrows move the focus within a radio group and click the button they
// reach (the focused one is on, the others off), round at either end; they
// never leave the group.
TEST(Keyboard, ArrowsMoveWithinARadioGroup)
{
	HeadlessApp app;
	Dialog d = ShowDialog(app);
	MakeFocus(app, d, d.one);
	const struct {
		uint32 key;
		BRadioButton* focus;
	} steps[] = {{kKeyDown, d.two}, {kKeyDown, d.one}, {kKeyUp, d.two},
		{kKeyLeft, d.one}, {kKeyRight, d.two}};
	for (const auto& step : steps) {
		EXPECT_TRUE(app.PressKey(d.id, step.key));
		EXPECT_EQ(Focus(app, d), step.focus) << step.focus->Name();
		app.WithWindow(d.id, [&](BWindow*) {
			for (BRadioButton* radio : {d.one, d.two})
				EXPECT_EQ(radio->Value(),
					radio == step.focus ? B_CONTROL_ON : B_CONTROL_OFF)
					<< radio->Name();
		});
	}
	EXPECT_EQ(d.window->Codes(), std::vector<uint32>(std::size(steps), kRadio));
}

TEST(Keyboard, TheFocusMarkFollowsTheFocus)
{
	HeadlessApp app;
	Dialog d = ShowDialog(app);
	EXPECT_EQ(FocusPixels(app, d.id, d.first), 0);
	MakeFocus(app, d, d.first);
	// A line under the label, as wide as the label.
	const int32 underline = FocusPixels(app, d.id, d.first);
	EXPECT_GE(underline, 15);
	EXPECT_LE(underline, 40);
	app.SaveScreenshot(d.id, "keyboard-focus-button");

	EXPECT_TRUE(app.PressKey(d.id, kKeyTab));
	EXPECT_EQ(FocusPixels(app, d.id, d.first), 0);
	EXPECT_GE(FocusPixels(app, d.id, d.one), 10);
	app.SaveScreenshot(d.id, "keyboard-focus-radio");
}

TEST(Keyboard, TheDefaultButtonHasTheHeavierOutline)
{
	HeadlessApp app;
	Dialog d = ShowDialog(app);
	BPoint inFirst = InWindow(app, d.id, d.first, BPoint(1, 10));
	BPoint inSecond = InWindow(app, d.id, d.second, BPoint(1, 10));
	// The second outline lies where a plain button's face begins.
	EXPECT_EQ(app.Display().PixelAt(d.id, inFirst.x, inFirst.y), ShineColor());
	EXPECT_EQ(
		app.Display().PixelAt(d.id, inSecond.x, inSecond.y), DarkShadowColor());

	app.WithWindow(d.id, [&](BWindow* window) {
		d.first->MakeDefault(true);
		EXPECT_EQ(window->DefaultButton(), d.first);
		EXPECT_FALSE(d.second->IsDefault());
	});
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(
		app.Display().PixelAt(d.id, inFirst.x, inFirst.y), DarkShadowColor());
	EXPECT_EQ(
		app.Display().PixelAt(d.id, inSecond.x, inSecond.y), ShineColor());
}

struct PressCase {
	const char* name;
	int focus; // 0 none, 1 "First", 2 radio "Two"
	uint32 key;
	std::vector<uint32> codes;
	bool twoOn;
};

void
PrintTo(const PressCase& value, std::ostream* out)
{
	*out << value.name;
}

class KeyboardPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(KeyboardPress, InvokesTheFocusedControlOrTheDefaultButton)
{
	const PressCase& c = GetParam();
	HeadlessApp app;
	Dialog d = ShowDialog(app);
	BView* const focus[] = {NULL, d.first, d.two};
	if (focus[c.focus] != NULL)
		MakeFocus(app, d, focus[c.focus]);
	EXPECT_TRUE(app.PressKey(d.id, c.key));
	EXPECT_EQ(d.window->Codes(), c.codes);
	app.WithWindow(d.id, [&](BWindow*) {
		EXPECT_EQ(d.two->Value(), c.twoOn ? B_CONTROL_ON : B_CONTROL_OFF);
	});
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardPress,
	::testing::Values(
		PressCase{"SpaceOnAButton", 1, kKeySpace, {kFirst}, false},
		// A focused button takes Enter itself.
		PressCase{"EnterOnAButton", 1, kKeyEnter, {kFirst}, false},
		PressCase{"KeypadEnterOnAButton", 1, kKeyPadEnter, {kFirst}, false},
		PressCase{"SpaceOnARadio", 2, kKeySpace, {kRadio}, true},
		PressCase{"EnterOnARadio", 2, kKeyEnter, {kSecond}, false},
		PressCase{"EnterWithoutFocus", 0, kKeyEnter, {kSecond}, false},
		PressCase{"EscapeIsTheShortcut", 1, kKeyEscape, {kEscaped}, false},
		PressCase{"SpaceWithoutFocus", 0, kKeySpace, {}, false}),
	[](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Whatever the key, a shortcut is found by the byte the keymap gives it now.
TEST(Keyboard, ShortcutsFollowTheBytesOfTheCurrentKeymap)
{
	HeadlessApp app;
	Dialog d = ShowDialog(app);
	app.WithWindow(d.id, [&](BWindow* window) {
		window->AddShortcut('q', 0, new BMessage('Quit'));
	});
	// A character shortcut needs the Command key.
	EXPECT_TRUE(app.PressKey(d.id, kKeyQ));
	EXPECT_TRUE(app.PressKey(d.id, kKeyQ, kKeyLeftCommand));
	EXPECT_EQ(d.window->Codes(), std::vector<uint32>{'Quit'});

	std::string source(kDefaultKeymapSource, kDefaultKeymapSourceSize);
	source = std::regex_replace(source, std::regex("Key 0x01 = [^\n]*"),
		"Key 0x01 = 'x' 'X' 'x' 'X' 'x' 'X' 'x' 'X' 'x'");
	source = std::regex_replace(source, std::regex("Key 0x10 = [^\n]*"),
		"Key 0x10 = 0x1B 0x1B 0x1B 0x1B 0x1B 0x1B 0x1B 0x1B 0x1B");
	BString error;
	ASSERT_EQ(KeymapStore().Replace(BString(source.c_str()), &error), B_OK)
		<< error.String();
	app.Display().KeymapChanged();
	EXPECT_TRUE(app.PressKey(d.id, kKeyEscape));
	EXPECT_TRUE(app.PressKey(d.id, kKeyPause));
	EXPECT_EQ(d.window->Codes(), (std::vector<uint32>{'Quit', kEscaped}));
}

TEST(Keyboard, WithoutAFocusViewEveryKeyGoesToTheWindow)
{
	HeadlessApp app;
	ControlsWindow* window =
		new ControlsWindow(BRect(50, 50, 300, 250), "Grid");
	window->Host()->AddChild(new BButton(
		BRect(10, 10, 60, 30), "button", "Button", new BMessage(kFirst)));
	window->Show();
	const int32 id = app.Display().WaitForWindow("Grid");
	ASSERT_TRUE(app.WaitIdle());
	for (uint32 key : {kKeyTab, kKeyEscape, kKeyEnter, kKeySpace, kKeyDown})
		EXPECT_TRUE(app.PressKey(id, key));
	app.WithWindow(
		id, [&](BWindow*) { EXPECT_EQ(window->CurrentFocus(), nullptr); });
	EXPECT_TRUE(window->Codes().empty());
	EXPECT_EQ(window->KeyDowns(), 5);
}

namespace {

// The list, with a button after it to take the focus.
struct List : ListWindow {
	BButton* button;
};

List
ShowListAndButton(HeadlessApp& app)
{
	List shown;
	static_cast<ListWindow&>(shown) = ShowList(app);
	app.WithWindow(shown.id, [&](BWindow*) {
		shown.button = new BButton(
			BRect(15, 320, 105, 340), "button", "Button", new BMessage(kFirst));
		shown.window->Host()->AddChild(shown.button);
	});
	EXPECT_TRUE(app.WaitIdle());
	return shown;
}

} // namespace

TEST(Keyboard, ArrowsMoveTheListsSelectionIntoView)
{
	HeadlessApp app;
	List shown = ShowListAndButton(app);
	app.WithWindow(shown.id, [&](BWindow*) { shown.list->MakeFocus(); });
	ASSERT_TRUE(app.WaitIdle());
	// The scroll view's outer border line shows the focus.
	BPoint border = InWindow(app, shown.id, shown.scroll, BPoint(0, 100));
	EXPECT_EQ(
		app.Display().PixelAt(shown.id, border.x, border.y), FocusColor());

	struct Step {
		uint32 key;
		int32 count;
		int32 selected;
	};
	// A page is the rows in view.
	int32 page = 0;
	app.WithWindow(shown.id, [&](BWindow*) {
		page = (shown.list->Bounds().Height() + 1)
			/ (shown.list->ItemFrame(0).Height() + 1);
	});
	const Step steps[] = {{kKeyDown, 1, 0}, {kKeyUp, 1, 0}, {kKeyDown, 40, 40},
		{kKeyUp, 3, 37}, {kKeyDown, 80, 103}, {kKeyHome, 1, 0},
		{kKeyPageDown, 1, page}, {kKeyPageDown, 2, 3 * page},
		{kKeyPageUp, 1, 2 * page}, {kKeyEnd, 1, 103}, {kKeyPageDown, 1, 103},
		{kKeyPageUp, 1, 103 - page}, {kKeyPageUp, 10, 0}, {kKeyEnd, 1, 103}};
	for (const Step& step : steps) {
		ASSERT_TRUE(app.PressKey(shown.id, step.key, 0, step.count));
		app.WithWindow(shown.id, [&](BWindow*) {
			EXPECT_EQ(shown.list->CurrentSelection(), step.selected);
			BRect row = shown.list->ItemFrame(step.selected);
			EXPECT_TRUE(shown.list->Bounds().Contains(row))
				<< "row " << step.selected << " out of view";
		});
	}
	app.SaveScreenshot(shown.id, "keyboard-focus-list");

	EXPECT_TRUE(app.PressKey(shown.id, kKeyTab));
	app.WithWindow(shown.id, [&](BWindow* window) {
		EXPECT_EQ(window->CurrentFocus(), shown.button);
		EXPECT_FALSE(shown.scroll->IsBorderHighlighted());
	});
	EXPECT_NE(
		app.Display().PixelAt(shown.id, border.x, border.y), FocusColor());
	// The arrows go to the button now, which ignores them.
	EXPECT_TRUE(app.PressKey(shown.id, kKeyUp));
	app.WithWindow(shown.id,
		[&](BWindow*) { EXPECT_EQ(shown.list->CurrentSelection(), 103); });
}

TEST(Keyboard, AClickOnTheListGivesItTheFocus)
{
	HeadlessApp app;
	List shown = ShowListAndButton(app);
	app.Display().Click(
		shown.id, InWindow(app, shown.id, shown.list, BPoint(20, 5)));
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_TRUE(app.PressKey(shown.id, kKeyDown));
	app.WithWindow(shown.id, [&](BWindow* window) {
		EXPECT_EQ(window->CurrentFocus(), shown.list);
		EXPECT_EQ(shown.list->CurrentSelection(), 1);
	});
}
