// BMenuBar: a click on a title opens its list over the other views, a click
// on an item invokes it, a click elsewhere or Escape closes the list.
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>

#include "ControlLook.h"
#include "ControlsWindow.h"
#include "MenuPopup.h"

#include <gtest/gtest.h>

namespace {

const uint32 kEscapeKey = 0x01;

// A view under the list that counts the presses it gets.
class PressCounter : public BView {
public:
	explicit PressCounter(BRect frame) :
		BView(frame, "Counter", B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}
	void MouseDown(BPoint) override { presses++; }
	int32 presses = 0;
};

struct MenuWindow {
	ControlsWindow* window;
	BMenuBar* bar;
	PressCounter* counter;
	int32 id;
};

// The main window's menus, over a view that fills the content.
MenuWindow
ShowMenus(HeadlessApp& app)
{
	MenuWindow menus;
	menus.window = new ControlsWindow(BRect(20, 20, 400, 320), "Menus");
	menus.counter = new PressCounter(BRect(0, 19, 380, 300));
	menus.window->Host()->AddChild(menus.counter);
	menus.bar = new BMenuBar(BRect(0, 0, 10000, 18), "MenuBar");
	menus.window->AddChild(menus.bar);
	BMenu* file = new BMenu("File");
	menus.bar->AddItem(file);
	file->AddItem(new BMenuItem("Restore Keymap", new BMessage('mnrs')));
	file->AddItem(new BMenuItem("Quit", new BMessage('mnqt')));
	BMenu* about = new BMenu("About");
	menus.bar->AddItem(about);
	about->AddItem(new BMenuItem("About", new BMessage('mnab')));
	menus.window->Show();
	menus.id = app.Display().WaitForWindow("Menus");
	return menus;
}

BPoint
TitleCentre(HeadlessApp& app, const MenuWindow& menus, int32 index)
{
	BRect title;
	app.WithWindow(
		menus.id, [&](BWindow*) { title = menus.bar->TitleFrame(index); });
	return InWindow(app, menus.id, menus.bar, Centre(title));
}

int32
OpenIndex(HeadlessApp& app, const MenuWindow& menus)
{
	int32 open = -2;
	app.WithWindow(menus.id, [&](BWindow*) { open = menus.bar->OpenIndex(); });
	return open;
}

// The presses that reached the view under the menus.
int32
Presses(HeadlessApp& app, const MenuWindow& menus)
{
	int32 presses = -1;
	app.WithWindow(
		menus.id, [&](BWindow*) { presses = menus.counter->presses; });
	return presses;
}

// Clicks the title of menu `index`; which list is open then.
int32
ClickTitle(HeadlessApp& app, const MenuWindow& menus, int32 index)
{
	app.Display().Click(menus.id, TitleCentre(app, menus, index));
	EXPECT_TRUE(app.WaitIdle());
	return OpenIndex(app, menus);
}

// Where item `index` of the open list lies, in the window.
BPoint
ItemCentre(HeadlessApp& app, const MenuWindow& menus, int32 index)
{
	BPoint centre;
	app.WithWindow(menus.id, [&](BWindow* window) {
		BPrivate::MenuPopup* popup = dynamic_cast<BPrivate::MenuPopup*>(
			window->FindView("_menu_popup_"));
		ASSERT_NE(popup, nullptr);
		centre = popup->ConvertToScreen(Centre(popup->ItemFrame(index)))
			- window->Frame().LeftTop();
	});
	return centre;
}

} // namespace

TEST(MenuBar, SpansTheWindowWithTitlesInARow)
{
	HeadlessApp app;
	MenuWindow menus = ShowMenus(app);
	ASSERT_TRUE(app.WaitIdle());

	app.WithWindow(menus.id, [&](BWindow*) {
		EXPECT_EQ(menus.bar->Frame(), BRect(0, 0, 380, 18));
		BRect file = menus.bar->TitleFrame(0);
		BRect about = menus.bar->TitleFrame(1);
		EXPECT_EQ(about.left, file.right + 1);
		EXPECT_EQ(about.top, file.top);
	});
	BRect text = DarkPixels(app.Display(), menus.id, BRect(0, 0, 380, 18));
	ASSERT_TRUE(text.IsValid());
	EXPECT_GT(text.top, 0);
	EXPECT_LT(text.bottom, 18);
}

TEST(MenuBar, ClickOnTitleThenItemInvokesItOnce)
{
	HeadlessApp app;
	MenuWindow menus = ShowMenus(app);

	ASSERT_EQ(ClickTitle(app, menus, 0), 0);
	// The list is drawn over the view under it, the open title highlighted.
	BPoint quit = ItemCentre(app, menus, 1);
	EXPECT_EQ(app.Display().PixelAt(menus.id, (int32)quit.x, (int32)quit.y),
		BPrivate::ControlLook::MenuBackgroundColor());
	BPoint file = TitleCentre(app, menus, 0);
	EXPECT_EQ(app.Display().PixelAt(menus.id, (int32)file.x - 12, 3),
		BPrivate::ControlLook::MenuSelectionColor());

	app.Display().Click(menus.id, quit);
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(menus.window->Codes(), std::vector<uint32>{'mnqt'});
	EXPECT_EQ(OpenIndex(app, menus), -1);
	EXPECT_EQ(Presses(app, menus), 0);
}

TEST(MenuBar, PressOnTitleReleasedOnItemInvokesIt)
{
	HeadlessApp app;
	MenuWindow menus = ShowMenus(app);

	app.Display().MouseDown(menus.id, TitleCentre(app, menus, 1));
	ASSERT_TRUE(app.WaitIdle());
	BPoint about = ItemCentre(app, menus, 0);
	app.Display().MouseMove(menus.id, about);
	app.Display().MouseUp(menus.id, about);
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(menus.window->Codes(), std::vector<uint32>{'mnab'});
}

TEST(MenuBar, EscapeClosesTheListAndTheNextClickGoesThrough)
{
	HeadlessApp app;
	MenuWindow menus = ShowMenus(app);
	ASSERT_EQ(ClickTitle(app, menus, 0), 0);
	BPoint quit = ItemCentre(app, menus, 1);

	app.Display().PressKey(menus.id, kEscapeKey);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(OpenIndex(app, menus), -1);
	// The list is gone from the picture: the view under it shows.
	EXPECT_EQ(app.Display().PixelAt(menus.id, (int32)quit.x, (int32)quit.y),
		make_color(255, 255, 255));

	app.Display().Click(menus.id, quit);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_TRUE(menus.window->Codes().empty());
	EXPECT_EQ(Presses(app, menus), 1);
}

TEST(MenuBar, ClickElsewhereClosesTheListWithoutReachingTheView)
{
	HeadlessApp app;
	MenuWindow menus = ShowMenus(app);
	ASSERT_EQ(ClickTitle(app, menus, 0), 0);

	app.Display().Click(menus.id, BPoint(300, 250));
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(OpenIndex(app, menus), -1);
	EXPECT_TRUE(menus.window->Codes().empty());
	EXPECT_EQ(Presses(app, menus), 0);
}

TEST(MenuBar, ClickOnAnotherTitleSwitchesLists)
{
	HeadlessApp app;
	MenuWindow menus = ShowMenus(app);
	ASSERT_EQ(ClickTitle(app, menus, 0), 0);

	ASSERT_EQ(ClickTitle(app, menus, 1), 1);
	app.Display().Click(menus.id, ItemCentre(app, menus, 0));
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(menus.window->Codes(), std::vector<uint32>{'mnab'});
}

// A window that goes while a list is open takes the bar and the list with
// it, each deleted once.
TEST(MenuBar, AWindowClosedWithItsListOpenGoesWhole)
{
	HeadlessApp app;
	MenuWindow menus = ShowMenus(app);
	ASSERT_EQ(ClickTitle(app, menus, 0), 0);
	menus.window->PostMessage(B_QUIT_REQUESTED);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(be_app->CountWindows(), 0);
	EXPECT_FALSE(app.Display().IsShown(menus.id));
}
