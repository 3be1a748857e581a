// The view tree: attach order, finding views, coordinates, hit-testing,
// clipping and drawing from a message handler.
#include <Message.h>
#include <View.h>
#include <Window.h>

#include "common/HeadlessApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Shared by every LoggingView, so a test that checks the order of the hooks empties it first;
// entries of an earlier test would otherwise stand at its front.
std::vector<std::string> sEvents;

// Logs its hooks; can build children in AttachedToWindow, as the content
// views of the program do.
class LoggingView : public BView {
public:
	LoggingView(BRect frame, const char* name, rgb_color color,
		bool addsChild = false) :
		BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW),
		fAddsChild(addsChild)
	{
		SetViewColor(color);
	}

	void AttachedToWindow() override
	{
		sEvents.push_back(std::string("attached ") + Name());
		if (fAddsChild) {
			// The child is built with addsChild left false, so the nesting stops after one level.
			// Its name is made from the parent's: "outer" gives "outer.built".
			AddChild(new LoggingView(BRect(0, 0, 4, 4),
				(std::string(Name()) + ".built").c_str(), make_color(0, 0, 0)));
		}
	}
	void AllAttached() override
	{
		sEvents.push_back(std::string("all ") + Name());
	}
	void Draw(BRect) override
	{
		sEvents.push_back(std::string("draw ") + Name());
	}
	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'fill') {
			BView::MessageReceived(message);
			return;
		}
		// Straight into the framebuffer, clipped to the view.
		SetHighColor(0, 0, 255);
		// Far larger than the views used here, so that the edge of what turns blue is the edge of
		// the clipping and not of the rectangle.
		FillRect(BRect(-100, -100, 1000, 1000));
	}

private:
	bool fAddsChild;
};

const rgb_color kGreen = make_color(0, 200, 0);
const rgb_color kGrey = make_color(128, 128, 128);
const rgb_color kBlue = make_color(0, 0, 255);

} // namespace

TEST(View, ParentsAttachAndDrawBeforeTheirChildren)
{
	sEvents.clear();
	HeadlessApp app;
	BWindow* window =
		new BWindow(BRect(0, 0, 199, 99), "Tree", B_TITLED_WINDOW, 0);
	LoggingView* outer =
		new LoggingView(BRect(10, 10, 109, 89), "outer", kGrey, true);
	outer->AddChild(new LoggingView(BRect(20, 20, 39, 39), "inner", kGreen));
	window->AddChild(outer);
	window->Show();
	ASSERT_TRUE(app.WaitIdle());

	// AddChild on a view that already has a window attaches the new child at once, so
	// "outer.built" gets both its hooks before "inner" is reached. Drawing goes by the order of
	// the child list instead, where "inner" was added first and "outer.built" last. AllAttached of
	// "outer" comes after the hooks of both children.
	const std::vector<std::string> expected = {"attached outer",
		"attached outer.built", "all outer.built", "attached inner",
		"all inner", "all outer", "draw outer", "draw inner",
		"draw outer.built"};
	app.WithWindow(app.Display().FindWindow("Tree"), [&](BWindow* w) {
		EXPECT_EQ(sEvents, expected);
		EXPECT_EQ(w->FindView("inner")->Parent(), outer);
		EXPECT_EQ(w->FindView("outer.built")->Window(), w);
		EXPECT_EQ(outer->Parent(), nullptr) << "a window's child has no parent";
		EXPECT_EQ(w->FindView("missing"), nullptr);
		EXPECT_EQ(outer->FindView("outer"), nullptr) << "only descendants";
	});
}

TEST(View, CoordinatesHitTestingAndClipping)
{
	HeadlessApp app;
	BWindow* window =
		new BWindow(BRect(50, 60, 249, 159), "Coords", B_TITLED_WINDOW, 0);
	LoggingView* outer =
		new LoggingView(BRect(10, 10, 109, 89), "outer", kGrey);
	// Only columns 90 to 99 lie inside the parent, which is 100 pixels wide; in the window these
	// are 100 to 109.
	LoggingView* inner = new LoggingView(BRect(90, 20, 139, 39), "inner",
		kGreen); // reaches past its parent's right edge
	outer->AddChild(inner);
	window->AddChild(outer);
	window->Show();
	ASSERT_TRUE(app.WaitIdle());
	const int32 id = app.Display().FindWindow("Coords");

	app.WithWindow(id, [&](BWindow* w) {
		EXPECT_EQ(inner->Bounds(), BRect(0, 0, 49, 19));
		EXPECT_EQ(inner->ConvertToParent(BPoint(0, 0)), BPoint(90, 20));
		// Window origin, parent offset, child offset and the point add up: 50 + 10 + 90 + 1 = 151
		// and 60 + 10 + 20 + 2 = 92.
		EXPECT_EQ(inner->ConvertToScreen(BPoint(1, 2)), BPoint(151, 92));
		EXPECT_EQ(inner->ConvertFromScreen(BPoint(151, 92)), BPoint(1, 2));
		// In the parent this is (95, 25), in the child (5, 5). The next point, (115, 35), is
		// within the child's frame too, but past column 109, where the parent ends.
		EXPECT_EQ(w->FindView(BPoint(105, 35)), inner);
		EXPECT_EQ(w->FindView(BPoint(115, 35)), nullptr)
			<< "outside the parent the child cannot be hit";
		EXPECT_EQ(w->FindView(BPoint(15, 15)), outer);
		EXPECT_EQ(w->FindView(BPoint(5, 5)), nullptr);
	});
	EXPECT_EQ(app.Display().PixelAt(id, 100, 30), kGreen);
	EXPECT_EQ(app.Display().PixelAt(id, 109, 30), kGreen);
	EXPECT_EQ(app.Display().PixelAt(id, 110, 30), make_color(216, 216, 216))
		<< "the child is clipped to its parent";

	window->PostMessage('fill', inner);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(app.Display().PixelAt(id, 100, 30), kBlue);
	EXPECT_EQ(app.Display().PixelAt(id, 100, 29), kGrey)
		<< "drawing from a handler is clipped to the view";
	EXPECT_EQ(app.Display().PixelAt(id, 110, 30), make_color(216, 216, 216));
}

TEST(View, InvalidateRedrawsAfterTheMessageAndHiddenViewsDoNotDraw)
{
	sEvents.clear();
	HeadlessApp app;
	BWindow* window =
		new BWindow(BRect(0, 0, 99, 99), "Hide", B_TITLED_WINDOW, 0);
	LoggingView* view = new LoggingView(BRect(10, 10, 29, 29), "view", kGreen);
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(app.WaitIdle());
	const int32 id = app.Display().FindWindow("Hide");
	EXPECT_EQ(app.Display().PixelAt(id, 15, 15), kGreen);

	app.WithWindow(id, [&](BWindow*) {
		// Drops the entries of the first drawing, so that an empty log later proves that hiding
		// the view repainted its place without calling its Draw.
		sEvents.clear();
		view->Hide();
	});
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(app.Display().PixelAt(id, 15, 15), make_color(216, 216, 216));
	app.WithWindow(id, [&](BWindow*) {
		EXPECT_TRUE(sEvents.empty());
		view->Show();
		view->SetViewColor(kBlue);
		view->Invalidate();
	});
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(app.Display().PixelAt(id, 15, 15), kBlue);
}

// An invalidation is clipped to the view, and to the part of it that its
// parent shows: a rectangle past its bounds, or a child that reaches out of
// its parent, redraws nothing of the views beside it.
TEST(View, AnInvalidationStaysWithinWhatTheViewShows)
{
	sEvents.clear();
	HeadlessApp app;
	BWindow* window =
		new BWindow(BRect(0, 0, 99, 99), "Clipped", B_TITLED_WINDOW, 0);
	LoggingView* parent = new LoggingView(BRect(0, 0, 99, 99), "parent", kGrey);
	LoggingView* left = new LoggingView(BRect(10, 10, 29, 29), "left", kGreen);
	LoggingView* right =
		new LoggingView(BRect(50, 50, 69, 69), "right", kGreen);
	// Reaches over `right`, but its parent shows only its first 20 pixels.
	LoggingView* spill = new LoggingView(BRect(0, 0, 59, 59), "spill", kGreen);
	left->AddChild(spill);
	parent->AddChild(left);
	parent->AddChild(right);
	window->AddChild(parent);
	window->Show();
	ASSERT_TRUE(app.WaitIdle());
	const int32 id = app.Display().FindWindow("Clipped");

	const std::function<void()> invalidations[] = {
		[&] { left->Invalidate(BRect(-100, -100, 1000, 1000)); },
		[&] {
			spill->Invalidate();
		}};
	for (const std::function<void()>& invalidate : invalidations) {
		app.WithWindow(id, [&](BWindow*) {
			sEvents.clear();
			// A colour that only a redraw of `right` would show.
			right->SetViewColor(kBlue);
			invalidate();
		});
		ASSERT_TRUE(app.WaitIdle());
		EXPECT_EQ(app.Display().PixelAt(id, 55, 55), kGreen);
		EXPECT_EQ(std::count(sEvents.begin(), sEvents.end(), "draw right"), 0);
		EXPECT_EQ(sEvents.back(), "draw spill");
	}
}

// Be's updates: what a view invalidates is redrawn in it and in what lies
// over it, never beneath it. The parent marks a pixel between its two
// children from a handler (outside Draw); both children invalidate, and the
// mark stays although it lies within the frame of their two frames.
TEST(View, InvalidatingChildrenKeepsWhatTheParentDrewBetweenThem)
{
	sEvents.clear();
	HeadlessApp app;
	BWindow* window =
		new BWindow(BRect(0, 0, 99, 99), "Update", B_TITLED_WINDOW, 0);
	LoggingView* parent = new LoggingView(BRect(0, 0, 99, 99), "parent", kGrey);
	LoggingView* left = new LoggingView(BRect(10, 10, 29, 29), "left", kGreen);
	LoggingView* right =
		new LoggingView(BRect(50, 50, 69, 69), "right", kGreen);
	// Overlaps `right` and is drawn after it, so it lies over it.
	LoggingView* over = new LoggingView(BRect(60, 60, 79, 79), "over", kBlue);
	parent->AddChild(left);
	parent->AddChild(right);
	parent->AddChild(over);
	window->AddChild(parent);
	window->Show();
	ASSERT_TRUE(app.WaitIdle());
	const int32 id = app.Display().FindWindow("Update");

	app.WithWindow(id, [&](BWindow*) {
		parent->SetHighColor(kBlue);
		// A single pixel, as both edges count. It lies between `left`, which ends at 29, and
		// `right`, which starts at 50.
		parent->FillRect(BRect(40, 40, 40, 40));
		sEvents.clear();
		left->Invalidate();
		right->SetViewColor(kGrey);
		right->Invalidate();
	});
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(app.Display().PixelAt(id, 40, 40), kBlue)
		<< "the parent's own drawing was painted over";
	EXPECT_EQ(app.Display().PixelAt(id, 55, 55), kGrey) << "redrawn";
	EXPECT_EQ(app.Display().PixelAt(id, 65, 65), kBlue)
		<< "the view over the redrawn one is drawn again on top";
	// `over` was not invalidated itself but shares the pixels from 60 to 69 with `right`, so it
	// must be drawn again after it; `parent` is missing because it lies beneath.
	EXPECT_EQ(sEvents,
		(std::vector<std::string>{"draw left", "draw right", "draw over"}));

	app.WithWindow(id, [&](BWindow*) {
		sEvents.clear();
		// Reaches the corner of `right` (50 to 59) but stops one pixel short of `over`, which
		// starts at 60 and is therefore not in the log below.
		parent->Invalidate(BRect(0, 0, 59, 59));
	});
	ASSERT_TRUE(app.WaitIdle());
	// The parent's Draw paints nothing, so the update fills the invalid part with the view color
	// and the mark is gone.
	EXPECT_EQ(app.Display().PixelAt(id, 40, 40), kGrey)
		<< "the parent's own invalidation redraws it";
	EXPECT_EQ(app.Display().PixelAt(id, 15, 15), kGreen)
		<< "and its children over it";
	EXPECT_EQ(sEvents,
		(std::vector<std::string>{"draw parent", "draw left", "draw right"}));
}
