// BBox: the etched border and the label set into its top edge.
#include <Box.h>

#include "ControlLook.h"
#include "ControlsWindow.h"

#include <gtest/gtest.h>

using namespace BPrivate::ControlLook;

TEST(Box, LabelInterruptsTheEtchedTopLine)
{
	HeadlessApp app;
	ControlsWindow* window = new ControlsWindow(BRect(20, 20, 400, 320), "Box");
	BBox* box = new BBox(BRect(10, 10, 370, 270), "Box1", B_FOLLOW_NONE,
		B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP, B_FANCY_BORDER);
	box->SetLabel("Keyboard Layout");
	window->Host()->AddChild(box);
	window->Show();
	int32 id = app.Display().WaitForWindow("Box");
	ASSERT_TRUE(app.WaitIdle());
	float labelWidth = 0;
	app.WithWindow(
		id, [&](BWindow*) { labelWidth = box->StringWidth(box->Label()); });
	auto pixel = [&](int32 x, int32 y) {
		return app.Display().PixelAt(id, x, y);
	};

	// The label's glyphs start at the box's top edge; the top line runs
	// through the middle of the text.
	BRect text = DarkPixels(app.Display(), id, BRect(10, 10, 370, 40));
	ASSERT_TRUE(text.IsValid());
	EXPECT_NEAR(text.left, 10 + 10, 1);
	EXPECT_NEAR(text.right, 20 + labelWidth, 2);
	EXPECT_NEAR(text.top, 10, 1);
	// The descenders end above the box's first row of children, ten pixels
	// down, save the faintest edge.
	EXPECT_LE(text.bottom, 10 + 10);
	const int32 line = 16;
	EXPECT_LT(text.top, line);
	EXPECT_GT(text.bottom, line);

	EXPECT_EQ(pixel(14, line), ShadowColor());
	EXPECT_EQ(pixel(14, line + 1), ShineColor());
	EXPECT_EQ(pixel(18, line), PanelColor());
	int32 afterLabel = (int32)(20 + labelWidth + 5);
	EXPECT_EQ(pixel(afterLabel, line), ShadowColor());
	EXPECT_EQ(pixel(369, line), ShadowColor());
	// Left, right and bottom edges: shadow with shine inside or below.
	EXPECT_EQ(pixel(10, 150), ShadowColor());
	EXPECT_EQ(pixel(11, 150), ShineColor());
	EXPECT_EQ(pixel(369, 150), ShadowColor());
	EXPECT_EQ(pixel(370, 150), ShineColor());
	EXPECT_EQ(pixel(200, 269), ShadowColor());
	EXPECT_EQ(pixel(200, 270), ShineColor());
	EXPECT_EQ(pixel(200, 150), PanelColor());
}

TEST(Box, WithoutLabelTheLineIsAtTheTop)
{
	HeadlessApp app;
	ControlsWindow* window =
		new ControlsWindow(BRect(20, 20, 200, 200), "Plain");
	window->Host()->AddChild(new BBox(BRect(10, 10, 100, 100), "Box1"));
	window->Show();
	int32 id = app.Display().WaitForWindow("Plain");
	ASSERT_TRUE(app.WaitIdle());

	EXPECT_EQ(app.Display().PixelAt(id, 50, 10), ShadowColor());
	EXPECT_EQ(app.Display().PixelAt(id, 50, 11), ShineColor());
	EXPECT_FALSE(
		DarkPixels(app.Display(), id, BRect(10, 10, 100, 100)).IsValid());
}
