// A window on the headless display at scale 2: its picture is twice its
// size, a Be pixel is 2 × 2 pixels (so a 1-pixel line is 2 pixels wide) and
// a click at pixel (2x + 1, 2y + 1) reaches the view at Be point (x, y).
#include <Alert.h>
#include <Bitmap.h>
#include <TextView.h>
#include <View.h>
#include <Window.h>

#include "common/HeadlessApp.h"
#include "common/WaitUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kWhite = make_color(255, 255, 255);

// A white view with a vertical rule at its left edge and a small square;
// it remembers where it was last pressed.
class TargetView : public BView {
public:
	TargetView() :
		BView(BRect(10, 10, 59, 39), "target", B_FOLLOW_NONE, B_WILL_DRAW)
	{
		SetViewColor(kWhite);
	}

	void Draw(BRect) override
	{
		SetHighColor(kBlack);
		StrokeLine(BPoint(0, 0), BPoint(0, 29));
		FillRect(BRect(5, 5, 9, 9));
	}
	void MouseDown(BPoint where) override { fPressed = where; }

	BPoint fPressed = BPoint(-1, -1);
};

// A rule, a square and text on white.
class ShapesView : public BView {
public:
	explicit ShapesView(BRect frame) :
		BView(frame, "shapes", B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}

	void Draw(BRect) override
	{
		SetHighColor(kWhite);
		FillRect(Bounds());
		SetHighColor(kBlack);
		SetLowColor(kWhite);
		StrokeLine(BPoint(0, 0), BPoint(0, 29));
		FillRect(BRect(5, 5, 9, 9));
		DrawString("Ag", BPoint(20, 20));
	}
};

// The same shapes drawn into a bitmap (made at the first drawing, on the
// window's thread), and the bitmap drawn.
class BitmapView : public BView {
public:
	explicit BitmapView(BRect frame) :
		BView(frame, "bitmap", B_FOLLOW_NONE, B_WILL_DRAW)
	{
	}

	void Draw(BRect) override
	{
		if (fBitmap == nullptr) {
			fBitmap = std::make_unique<BBitmap>(
				Bounds(), B_BITMAP_ACCEPTS_VIEWS, B_RGB32);
			ShapesView* shapes = new ShapesView(Bounds());
			fBitmap->AddChild(shapes);
			ASSERT_TRUE(fBitmap->Lock());
			shapes->Draw(shapes->Bounds());
			shapes->Sync();
			fBitmap->Unlock();
		}
		DrawBitmap(fBitmap.get(), B_ORIGIN);
	}

private:
	std::unique_ptr<BBitmap> fBitmap;
};

} // namespace

TEST(Scale2, WindowsDrawTwiceAsLargeAndClicksMapBack)
{
	BPrivate::HeadlessDisplay::Install(2);
	HeadlessApp app;
	BWindow* window =
		new BWindow(BRect(20, 20, 119, 79), "Scaled", B_TITLED_WINDOW, 0);
	TargetView* view = new TargetView();
	window->AddChild(view);
	window->Show();
	ASSERT_TRUE(app.WaitIdle());
	const BPrivate::display_window_id id = app.Display().FindWindow("Scaled");
	BPrivate::HeadlessDisplay& display = app.Display();

	const BPrivate::Framebuffer picture = display.Snapshot(id);
	EXPECT_EQ(picture.Width(), 200);
	EXPECT_EQ(picture.Height(), 120);
	// The rule at window x 10 is pixels 20 and 21; the square's Be pixels
	// 15..19 are pixels 30..39.
	const struct {
		int32 x, y;
		rgb_color color;
	} pixels[] = {
		{19, 40, make_color(216, 216, 216)},
		{20, 40, kBlack},
		{21, 40, kBlack},
		{22, 40, kWhite},
		{29, 30, kWhite},
		{30, 30, kBlack},
		{39, 39, kBlack},
		{40, 39, kWhite},
		{39, 40, kWhite},
	};
	for (const auto& p : pixels)
		EXPECT_EQ(display.PixelAt(id, p.x, p.y), p.color) << p.x << "," << p.y;

	const struct {
		BPoint pixel;
		BPoint local;
	} clicks[] = {
		{BPoint(51, 31), BPoint(15, 5)},
		{BPoint(20, 20), BPoint(0, 0)},
		{BPoint(119, 79), BPoint(49, 29)},
	};
	for (const auto& c : clicks) {
		display.Click(id, c.pixel);
		ASSERT_TRUE(app.WaitIdle());
		app.WithWindow(id, [&](BWindow*) {
			EXPECT_EQ(view->fPressed, c.local) << c.pixel.x << "," << c.pixel.y;
		});
	}
	// Pixel 19 is Be 9, outside the view.
	display.Click(id, BPoint(19, 40));
	ASSERT_TRUE(app.WaitIdle());
	app.WithWindow(
		id, [&](BWindow*) { EXPECT_EQ(view->fPressed, BPoint(49, 29)); });
	app.SaveScreenshot(id, "headless-scale2");
}

namespace {

// On a 1280 × 1024 work area at the display's scale of 2: a window too
// large for it at 2, shown at 1, and one that fits.
struct ScaleWindow {
	const char* title;
	BRect frame;
	int32 scale;
};
const ScaleWindow kScaleWindows[] = {
	{"Large", BRect(50, 50, 750, 550), 1},
	{"Small", BRect(350, 150, 510, 490), 2},
};

} // namespace

// A window that would run past the work area at the display's scale is
// shown at the largest scale at which it fits (the picker's frame on a
// 1280 × 1024 screen: 1); one that fits stays at the display's beside it.
TEST(Scale2, AWindowTooLargeForTheWorkAreaTakesTheLargestScaleThatFits)
{
	BPrivate::HeadlessDisplay::Install(2);
	HeadlessApp app;
	BPrivate::HeadlessDisplay& display = app.Display();
	display.SetWorkArea(BPrivate::PixelRect{0, 0, 1280, 1024});
	for (const ScaleWindow& w : kScaleWindows) {
		BWindow* window = new BWindow(w.frame, w.title, B_TITLED_WINDOW, 0);
		TargetView* view = new TargetView();
		window->AddChild(view);
		window->Show();
		ASSERT_TRUE(app.WaitIdle());
		const BPrivate::display_window_id id = display.FindWindow(w.title);
		const BPrivate::Framebuffer picture = display.Snapshot(id);
		EXPECT_EQ(picture.Width(), (w.frame.IntegerWidth() + 1) * w.scale)
			<< w.title;
		EXPECT_EQ(picture.Height(), (w.frame.IntegerHeight() + 1) * w.scale)
			<< w.title;
		// The square's Be pixels 15..19 in the window, a click on its
		// corner.
		EXPECT_EQ(display.PixelAt(id, 15 * w.scale, 15 * w.scale), kBlack)
			<< w.title;
		EXPECT_EQ(display.PixelAt(id, 14 * w.scale, 15 * w.scale), kWhite)
			<< w.title;
		display.Click(id, BPoint(15 * w.scale, 15 * w.scale));
		ASSERT_TRUE(app.WaitIdle());
		app.WithWindow(id, [&](BWindow*) {
			EXPECT_EQ(view->fPressed, BPoint(5, 5)) << w.title;
		});
	}
	display.SetWorkArea(BPrivate::PixelRect{0, 0, 1 << 20, 1 << 20});
}

// A bitmap made on a window's thread holds its pixels at that window's
// scale: drawn into the window, it shows exactly what the same drawing
// shows there, text included, in a window at the display's scale and in
// one at a smaller scale of its own.
TEST(Scale2, ABitmapIsDrawnAtTheScaleOfTheWindowThatMadeIt)
{
	BPrivate::HeadlessDisplay::Install(2);
	HeadlessApp app;
	BPrivate::HeadlessDisplay& display = app.Display();
	display.SetWorkArea(BPrivate::PixelRect{0, 0, 1280, 1024});
	for (const ScaleWindow& w : kScaleWindows) {
		BWindow* window = new BWindow(w.frame, w.title, B_TITLED_WINDOW, 0);
		window->AddChild(new ShapesView(BRect(10, 10, 59, 39)));
		window->AddChild(new BitmapView(BRect(70, 10, 119, 39)));
		window->Show();
		ASSERT_TRUE(app.WaitIdle());
		const BPrivate::Framebuffer picture =
			display.Snapshot(display.FindWindow(w.title));
		const int32 s = w.scale;
		int32 differing = 0, black = 0;
		for (int32 y = 10 * s; y < 40 * s; y++) {
			for (int32 x = 10 * s; x < 60 * s; x++) {
				differing +=
					picture.Pixel(x, y) != picture.Pixel(x + 60 * s, y);
				black += picture.Pixel(x + 60 * s, y) == 0xff000000u;
			}
		}
		EXPECT_EQ(differing, 0) << w.title;
		EXPECT_GT(black, 55 * s * s) << w.title << ": the shapes are there";
	}
	display.SetWorkArea(BPrivate::PixelRect{0, 0, 1 << 20, 1 << 20});
}

// An alert's lines are broken where they are as wide as drawn at the
// window's scale: at 2 the long line stays inside the text view, whose
// last column holds no ink.
TEST(Scale2, AnAlertsLongLineIsBrokenAtTheScaleItIsDrawnAt)
{
	BPrivate::HeadlessDisplay::Install(2);
	HeadlessApp app;
	BAlert* alert = new BAlert("Long",
		"The backup keymap could not be restored: keymap: line 12: key 0x05 "
		"is given twice (first on line 3); the keymap was left as it is.",
		"Ok", NULL, NULL, B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_STOP_ALERT);
	std::thread go([alert] { alert->Go(); });
	BPrivate::HeadlessDisplay& display = app.Display();
	const BPrivate::display_window_id id = display.WaitForWindow("Long");
	ASSERT_TRUE(WaitUntil([&] { return display.IsShown(id); }));
	ASSERT_TRUE(app.WaitIdle());
	BRect text;
	app.WithWindow(id, [&](BWindow* window) {
		BTextView* view = static_cast<BAlert*>(window)->TextView();
		EXPECT_GT(view->CountLines(), 1);
		text = view->ConvertToScreen(view->Bounds())
				   .OffsetByCopy(-window->Frame().left, -window->Frame().top);
	});
	bool inked = false;
	for (int32 y = 2 * text.top; y < 2 * (text.bottom + 1); y++) {
		for (int32 x = 2 * text.left; x < 2 * (text.right + 1); x++) {
			const rgb_color c = display.PixelAt(id, x, y);
			const bool dark = c.red + c.green + c.blue < 3 * 140;
			inked |= dark;
			if (x >= 2 * text.right) {
				EXPECT_FALSE(dark) << "cut at " << x << "," << y;
			}
		}
	}
	EXPECT_TRUE(inked);
	app.SaveScreenshot(id, "alert-scale2");
	display.PressKey(id, 0x47);
	go.join();
}
