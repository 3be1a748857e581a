// BListView in a BScrollView: every row of a long list can be reached with
// the wheel, the thumb, the arrows and the track; a click selects a row,
// which is drawn highlighted.
#include <ListView.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringItem.h>

#include "ControlLook.h"
#include "ControlsWindow.h"
#include "ListWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace BPrivate::ControlLook;

// Drives a 104-row list through the headless display and checks the scroll bar's value, the
// selection and the drawn colours. Tests build their own window with ShowList, send input in
// window coordinates and wait for the app to go idle before reading what that input did. The
// helpers touch the views inside WithWindow and copy the values out. The wheel and thumb tests
// hand over to SelectLastRow, which needs the list already scrolled to its end.
float
Value(HeadlessApp& app, const ListWindow& shown)
{
	float value = -1;
	app.WithWindow(shown.id, [&](BWindow*) { value = shown.bar->Value(); });
	return value;
}

float
MaxValue(HeadlessApp& app, const ListWindow& shown)
{
	float min = 0, max = 0;
	app.WithWindow(
		shown.id, [&](BWindow*) { shown.bar->GetRange(&min, &max); });
	return max;
}

// A point of the scroll bar, measured from its top or bottom end.
BPoint
OnBar(HeadlessApp& app, const ListWindow& shown, float fromTop)
{
	BRect bounds;
	app.WithWindow(shown.id, [&](BWindow*) { bounds = shown.bar->Bounds(); });
	// A negative offset counts up from the bottom: -5 gives bounds.bottom - 5, while 0 and above
	// count down from the top.
	float y = fromTop >= 0 ? bounds.top + fromTop : bounds.bottom + fromTop;
	return InWindow(app, shown.id, shown.bar, BPoint(7, y));
}

// Clicks the last row, which must be in view, and checks the selection.
void
SelectLastRow(HeadlessApp& app, const ListWindow& shown)
{
	BRect row;
	app.WithWindow(shown.id, [&](BWindow*) {
		row = shown.list->ItemFrame(kRows - 1);
		EXPECT_TRUE(shown.list->Bounds().Contains(row));
	});
	// Five pixels in from the right edge keeps the sampled pixel clear of the short label, so it
	// shows the row's background rather than a glyph.
	BPoint right = InWindow(app, shown.id, shown.list,
		BPoint(row.right - 5, (row.top + row.bottom) / 2));
	app.Display().Click(shown.id, right);
	// A failed ASSERT here leaves only this helper; the calling test runs on.
	ASSERT_TRUE(app.WaitIdle());

	app.WithWindow(shown.id, [&](BWindow*) {
		EXPECT_EQ(shown.list->CurrentSelection(), kRows - 1);
	});
	EXPECT_EQ(app.Display().PixelAt(shown.id, (int32)right.x, (int32)right.y),
		ListSelectionColor());
	// Three pixels above the row lies its neighbour, which must keep the plain background: the
	// highlight may cover one row only.
	BPoint above =
		InWindow(app, shown.id, shown.list, BPoint(row.right - 5, row.top - 3));
	EXPECT_EQ(app.Display().PixelAt(shown.id, (int32)above.x, (int32)above.y),
		ListBackgroundColor());
}

} // namespace

TEST(ListView, ScrollViewWrapsTheListAsBeDoes)
{
	HeadlessApp app;
	ListWindow shown = ShowList(app);
	ASSERT_TRUE(app.WaitIdle());

	app.WithWindow(shown.id, [&](BWindow*) {
		EXPECT_EQ(shown.scroll->Frame(), BRect(8, 8, 221, 312));
		// The list was made at (10, 10, 205, 310); inside the scroll view it keeps its 195 by 300
		// size and moves to (2, 2).
		EXPECT_EQ(shown.list->Frame(), BRect(2, 2, 197, 302));
		EXPECT_EQ(shown.bar->Target(), shown.list);
		EXPECT_EQ(shown.list->CountItems(), kRows);
		EXPECT_EQ(shown.list->CurrentSelection(), -1);
	});
	EXPECT_GT(MaxValue(app, shown), 0);
}

TEST(ListView, WheelReachesTheLastRow)
{
	HeadlessApp app;
	ListWindow shown = ShowList(app);
	app.Display().MouseMove(shown.id, BPoint(100, 150));

	app.Display().Wheel(shown.id, 500);
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(Value(app, shown), MaxValue(app, shown));
	SelectLastRow(app, shown);
	app.Display().Wheel(shown.id, -500);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(Value(app, shown), 0);
}

TEST(ListView, DraggingTheThumbReachesTheLastRow)
{
	HeadlessApp app;
	ListWindow shown = ShowList(app);
	// At the top the thumb begins right below the up arrow.
	BPoint thumb = OnBar(app, shown, 20);
	// One pixel above the bar's bottom end plus 60 is 59 pixels past it, so the drag leaves the
	// bar with the button held and the value must still stop at the maximum.
	BPoint below = OnBar(app, shown, -1) + BPoint(0, 60);

	app.Display().MouseDown(shown.id, thumb);
	app.Display().MouseMove(shown.id, BPoint(thumb.x, (thumb.y + below.y) / 2));
	// Without this wait, halfway could be read before the first move was handled.
	ASSERT_TRUE(app.WaitIdle());
	float halfway = Value(app, shown);
	app.Display().MouseMove(shown.id, below);
	app.Display().MouseUp(shown.id, below);
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_GT(halfway, 0);
	EXPECT_LT(halfway, MaxValue(app, shown));
	EXPECT_EQ(Value(app, shown), MaxValue(app, shown));
	SelectLastRow(app, shown);
}

TEST(ListView, ArrowsStepAndTheTrackPages)
{
	HeadlessApp app;
	ListWindow shown = ShowList(app);
	float small = 0, big = 0;
	app.WithWindow(shown.id, [&](BWindow*) {
		shown.bar->GetSteps(&small, &big);
		EXPECT_EQ(small, shown.list->ItemAt(0)->Height());
	});
	BPoint up = OnBar(app, shown, 5);
	BPoint down = OnBar(app, shown, -5);
	// Thirty pixels up from the bottom is track between the thumb and the down arrow while the
	// list is near its top, so a click there pages down.
	BPoint track = OnBar(app, shown, -30);

	app.Display().Click(shown.id, down);
	app.Display().Click(shown.id, down);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(Value(app, shown), 2 * small);
	app.Display().Click(shown.id, track);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(Value(app, shown), 2 * small + big);
	app.Display().Click(shown.id, up);
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_EQ(Value(app, shown), small + big);
}

TEST(ListView, ClickSelectsOneRowAndSendsNothingWithoutAMessage)
{
	HeadlessApp app;
	ListWindow shown = ShowList(app);
	BPoint first = InWindow(app, shown.id, shown.list, BPoint(50, 5));
	// Row 2 holds y 33 only while rows are more than 11 and at most 16.5 pixels high.
	BPoint third = InWindow(app, shown.id, shown.list, BPoint(50, 33));

	app.Display().Click(shown.id, first);
	app.Display().Click(shown.id, third);
	ASSERT_TRUE(app.WaitIdle());

	app.WithWindow(shown.id, [&](BWindow*) {
		EXPECT_EQ(shown.list->CurrentSelection(0), 2);
		EXPECT_EQ(shown.list->CurrentSelection(1), -1);
		EXPECT_FALSE(shown.list->ItemAt(0)->IsSelected());
	});
	EXPECT_TRUE(shown.window->Codes().empty());
}

TEST(ListView, ScrollToSelectionBringsTheRowIntoView)
{
	HeadlessApp app;
	ListWindow shown = ShowList(app);

	app.WithWindow(shown.id, [&](BWindow*) {
		shown.list->Select(kRows - 1);
		shown.list->ScrollToSelection();
		EXPECT_TRUE(
			shown.list->Bounds().Contains(shown.list->ItemFrame(kRows - 1)));
		// Going back to row 0 makes the list scroll up as well, and the bar must follow to 0.
		shown.list->Select(0);
		shown.list->ScrollToSelection();
	});
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(Value(app, shown), 0);
	app.WithWindow(shown.id, [&](BWindow*) {
		EXPECT_EQ(shown.list->CurrentSelection(), 0);
		EXPECT_EQ(shown.list->Bounds().top, 0);
	});
}
