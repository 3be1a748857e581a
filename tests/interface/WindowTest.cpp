// Windows and views on the headless display: frames, drawing, the mouse,
// the keyboard focus.
#include <Message.h>
#include <View.h>
#include <Window.h>

#include "common/HeadlessApp.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

// The window knows its views by address (focus, the mouse holder, the
// tree): a copied view or window would be one it does not know.
static_assert(!std::is_copy_constructible_v<BView>);
static_assert(!std::is_copy_assignable_v<BView>);
static_assert(!std::is_move_constructible_v<BView>);
static_assert(!std::is_move_assignable_v<BView>);
static_assert(!std::is_copy_constructible_v<BWindow>);
static_assert(!std::is_copy_assignable_v<BWindow>);

namespace {

const rgb_color kRed = make_color(255, 0, 0);
// What the window shows where no view covers it, as at (5, 5) in the first test.
const rgb_color kPanel = make_color(216, 216, 216);

// Fills a square in its Draw and remembers the mouse calls it gets.
class SquareView : public BView {
public:
	SquareView(BRect frame, const char* name) :
		BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}

	// The rectangle is in the view's own coordinates and takes in its edges: 15 to 30 is 16
	// pixels. The rest of the view keeps its default white.
	void Draw(BRect) override
	{
		SetHighColor(kRed);
		FillRect(BRect(15, 15, 30, 30));
	}
	// The mouse hooks record and do not call the base class; the entries stay in the order of
	// arrival, with the point in view coordinates.
	void MouseDown(BPoint where) override { calls.push_back({"down", where}); }
	void MouseUp(BPoint where) override { calls.push_back({"up", where}); }
	void MouseMoved(BPoint where, uint32 transit, const BMessage*) override
	{
		calls.push_back({transit == B_INSIDE_VIEW ? "inside"
				: transit == B_ENTERED_VIEW       ? "entered"
				: transit == B_EXITED_VIEW        ? "exited"
												  : "outside",
			where});
	}

	struct Call {
		std::string what;
		BPoint where;
	};
	std::vector<Call> calls;
};

// Counts the key-downs that reach it once made focus.
class KeyView : public BView {
public:
	KeyView(BRect frame, const char* name) :
		BView(frame, name, B_FOLLOW_NONE, 0)
	{
	}

	// Keeps the key for itself: nothing is passed on, so a key taken here must not show up in
	// KeyWindow's count.
	void KeyDown(const char*, int32) override { keyDowns++; }

	int32 keyDowns = 0;
};

// Counts the key-downs no focus view took.
class KeyWindow : public BWindow {
public:
	KeyWindow() :
		BWindow(BRect(0, 0, 200, 100), "Keys", B_TITLED_WINDOW, 0)
	{
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == B_KEY_DOWN)
			keyDowns++;
		BWindow::MessageReceived(message);
	}

	int32 keyDowns = 0;
};

} // namespace

TEST(Window, ContentAreaAndInclusiveFill)
{
	HeadlessApp app;
	BWindow* window = new BWindow(
		BRect(20, 20, 400, 320), "Frame", B_TITLED_WINDOW, B_NOT_RESIZABLE);
	window->AddChild(new SquareView(BRect(100, 50, 199, 149), "square"));
	window->Show();
	const int32 id = app.Display().FindWindow("Frame");
	ASSERT_TRUE(app.WaitIdle());

	const BPrivate::Framebuffer picture = app.Display().Snapshot(id);
	// Both edges of a frame belong to it: 400 - 20 + 1 = 381 wide and 320 - 20 + 1 = 301 high.
	EXPECT_EQ(picture.Width(), 381);
	EXPECT_EQ(picture.Height(), 301);
	EXPECT_EQ(app.Display().FrameOf(id), BRect(20, 20, 400, 320));
	// The square is 16 × 16 pixels at (115, 65)-(130, 80) in the window.
	EXPECT_EQ(app.Display().PixelAt(id, 115, 65), kRed);
	EXPECT_EQ(app.Display().PixelAt(id, 130, 80), kRed);
	EXPECT_EQ(app.Display().PixelAt(id, 131, 80), make_color(255, 255, 255));
	EXPECT_EQ(app.Display().PixelAt(id, 114, 65), make_color(255, 255, 255));
	EXPECT_EQ(app.Display().PixelAt(id, 5, 5), kPanel);
}

TEST(Window, PressedViewHoldsTheMouseUntilRelease)
{
	HeadlessApp app;
	BWindow* window =
		new BWindow(BRect(0, 0, 300, 200), "Mouse", B_TITLED_WINDOW, 0);
	SquareView* view = new SquareView(BRect(10, 10, 59, 59), "square");
	window->AddChild(view);
	window->Show();
	const int32 id = app.Display().FindWindow("Mouse");
	// The view starts at (10, 10), so (20, 30) reaches it as (10, 20). The press makes it the
	// holder: it hears of (100, 100) as a move out of it, and gets the release at (150, 120) as
	// (140, 110), outside its bounds. The move after the release goes elsewhere, which is why four
	// calls are expected for five events.
	app.Display().MouseDown(id, BPoint(20, 30));
	app.Display().MouseMove(id, BPoint(100, 100));
	app.Display().MouseMove(id, BPoint(30, 30));
	app.Display().MouseUp(id, BPoint(150, 120));
	app.Display().MouseMove(id, BPoint(160, 120));
	ASSERT_TRUE(app.WaitIdle());

	app.WithWindow(id, [&](BWindow*) {
		// A failed ASSERT leaves only the lambda, which is enough to keep the indexing below
		// within the vector.
		ASSERT_EQ(view->calls.size(), 4u);
		EXPECT_EQ(view->calls[0].what, "down");
		EXPECT_EQ(view->calls[0].where, BPoint(10, 20));
		EXPECT_EQ(view->calls[1].what, "exited");
		EXPECT_EQ(view->calls[1].where, BPoint(90, 90));
		EXPECT_EQ(view->calls[2].what, "entered");
		EXPECT_EQ(view->calls[3].what, "up");
		EXPECT_EQ(view->calls[3].where, BPoint(140, 110));
	});
}

TEST(Window, AViewAskingForPointerEventsHoldsTheMouseUntilRelease)
{
	HeadlessApp app;
	BWindow* window =
		new BWindow(BRect(0, 0, 300, 200), "Mask", B_TITLED_WINDOW, 0);
	SquareView* view = new SquareView(BRect(10, 10, 59, 59), "square");
	window->AddChild(view);
	window->Show();
	const int32 id = app.Display().FindWindow("Mask");
	// The mask is set before the first event is sent and without a pressed button, so the first
	// move already goes to the view; the release ends the holding.
	ASSERT_TRUE(app.WithWindow(
		id, [&](BWindow*) { view->SetMouseEventMask(B_POINTER_EVENTS); }));
	// Nowhere near the view, yet it gets all of these.
	app.Display().MouseMove(id, BPoint(200, 150));
	app.Display().MouseDown(id, BPoint(200, 150));
	app.Display().MouseUp(id, BPoint(210, 150));
	// Released: the view under the pointer (none of ours) gets this one.
	app.Display().MouseMove(id, BPoint(220, 150));
	ASSERT_TRUE(app.WaitIdle());

	app.WithWindow(id, [&](BWindow*) {
		ASSERT_EQ(view->calls.size(), 3u);
		// The pointer was not in the view before either, so the move counts as "outside" and not
		// as "exited". The point is (200 - 10, 150 - 10).
		EXPECT_EQ(view->calls[0].what, "outside");
		EXPECT_EQ(view->calls[0].where, BPoint(190, 140));
		EXPECT_EQ(view->calls[1].what, "down");
		EXPECT_EQ(view->calls[1].where, BPoint(190, 140));
		EXPECT_EQ(view->calls[2].what, "up");
		EXPECT_EQ(view->calls[2].where, BPoint(200, 140));
	});
}

TEST(Window, KeysGoToTheFocusViewUntilItLeavesTheWindow)
{
	HeadlessApp app;
	KeyWindow* window = new KeyWindow();
	KeyView* focus = new KeyView(BRect(10, 10, 49, 49), "focus");
	KeyView* other = new KeyView(BRect(60, 10, 99, 49), "other");
	window->AddChild(focus);
	window->AddChild(other);
	window->Show();
	const int32 id = app.Display().FindWindow("Keys");
	ASSERT_TRUE(app.WithWindow(id, [&](BWindow*) {
		EXPECT_EQ(window->CurrentFocus(), nullptr);
		focus->MakeFocus();
		// Giving up a focus it does not have leaves the focus alone.
		other->MakeFocus(false);
		EXPECT_TRUE(focus->IsFocus());
		EXPECT_FALSE(other->IsFocus());
		EXPECT_EQ(window->CurrentFocus(), focus);
	}));
	app.Display().PressKey(id, 0x3c);
	ASSERT_TRUE(app.WaitIdle());

	ASSERT_TRUE(app.WithWindow(id, [&](BWindow*) {
		EXPECT_EQ(focus->keyDowns, 1);
		EXPECT_EQ(window->keyDowns, 0);
		// The view must be out of the window before it is deleted. Removing it also clears the
		// window's focus, so the next key cannot be sent to a view that is gone; once removed, it
		// is the test's to delete.
		ASSERT_TRUE(focus->RemoveSelf());
		EXPECT_EQ(window->CurrentFocus(), nullptr);
		EXPECT_FALSE(focus->IsFocus());
		delete focus;
	}));
	app.Display().PressKey(id, 0x3c);
	ASSERT_TRUE(app.WaitIdle());

	app.WithWindow(id, [&](BWindow*) {
		// With no focus left the key reaches the window itself; `other` does not inherit the focus
		// by being the remaining view.
		EXPECT_EQ(window->keyDowns, 1);
		EXPECT_EQ(other->keyDowns, 0);
	});
}

namespace {

// On 'draw', fills its content red and syncs, noting whether the display
// shows red right after the Sync.
class SyncWindow : public BWindow {
public:
	SyncWindow(HeadlessApp& app) :
		BWindow(BRect(0, 0, 99, 99), "Sync", B_TITLED_WINDOW, 0),
		fApp(app)
	{
		AddChild(fView = new BView(Bounds(), "content", B_FOLLOW_ALL, 0));
	}

	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'draw') {
			BWindow::MessageReceived(message);
			return;
		}
		fView->SetHighColor(kRed);
		fView->FillRect(fView->Bounds());
		fView->Sync();
		shownAtSync = ShowsRed();
	}

	bool ShowsRed() const
	{
		return fApp.Display().PixelAt(fApp.Display().FindWindow("Sync"), 50, 50)
			== kRed;
	}

	BView* fView;
	bool shownAtSync = true;

private:
	HeadlessApp& fApp;
};

} // namespace

// Within a message the steps of a drawing reach the display as one picture
// when the message is done; drawing from another thread is shown at its
// Sync.
TEST(Window, SyncWithinAMessagePresentsAtItsEnd)
{
	HeadlessApp app;
	SyncWindow* window = new SyncWindow(app);
	window->Show();
	ASSERT_TRUE(app.WaitIdle());
	window->PostMessage('draw');
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_FALSE(window->shownAtSync);
	EXPECT_TRUE(window->ShowsRed());

	ASSERT_TRUE(window->Lock());
	window->fView->SetHighColor(kPanel);
	window->fView->FillRect(window->fView->Bounds());
	window->fView->Sync();
	EXPECT_FALSE(window->ShowsRed()) << "shown at once from another thread";
	window->Unlock();
}

// A present hands the window's buffer to the display and takes back the
// picture presented before: whatever is drawn next, over what the last
// present changed or beside it, painting it over whole or in part, the
// picture shown after each present is all that was drawn.
TEST(Window, EachPresentShowsAllThatWasDrawn)
{
	HeadlessApp app;
	BWindow* window =
		new BWindow(BRect(0, 0, 59, 59), "Exchange", B_TITLED_WINDOW, 0);
	BView* view =
		new BView(BRect(0, 0, 59, 59), "view", B_FOLLOW_NONE, B_WILL_DRAW);
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(app.WaitIdle());
	const int32 id = app.Display().FindWindow("Exchange");
	const rgb_color kBlue = make_color(0, 0, 255);
	const rgb_color kBlack = make_color(0, 0, 0);
	const rgb_color kYellow = make_color(255, 255, 0);
	const rgb_color kGreen = make_color(0, 200, 0);
	struct Step {
		rgb_color color;
		BRect fill; // a fill, or when invalid a line through row 15
		std::vector<std::pair<BPoint, rgb_color>> shown;
	};
	const Step steps[] = {
		{kRed, BRect(0, 0, 59, 59), {{BPoint(5, 5), kRed}}},
		{kBlue, BRect(10, 10, 19, 19),
			{{BPoint(15, 15), kBlue}, {BPoint(5, 5), kRed}}},
		{kBlack, BRect(),
			{{BPoint(15, 15), kBlack}, {BPoint(15, 12), kBlue},
				{BPoint(25, 15), kBlack}, {BPoint(25, 12), kRed}}},
		{kYellow, BRect(20, 10, 40, 20),
			{{BPoint(10, 15), kBlack}, {BPoint(25, 15), kYellow},
				{BPoint(15, 12), kBlue}, {BPoint(5, 5), kRed}}},
		{kGreen, BRect(45, 45, 46, 46),
			{{BPoint(10, 15), kBlack}, {BPoint(25, 15), kYellow},
				{BPoint(15, 12), kBlue}, {BPoint(45, 45), kGreen},
				{BPoint(5, 5), kRed}}},
	};
	for (size_t i = 0; i < std::size(steps); i++) {
		const Step& step = steps[i];
		app.WithWindow(id, [&](BWindow*) {
			view->SetHighColor(step.color);
			if (step.fill.IsValid())
				view->FillRect(step.fill);
			else
				view->StrokeLine(BPoint(5, 15), BPoint(30, 15));
			view->Sync();
		});
		for (const auto& [where, colour] : step.shown) {
			EXPECT_EQ(app.Display().PixelAt(id, where.x, where.y), colour)
				<< "step " << i << " at (" << where.x << ", " << where.y << ")";
		}
	}
}
