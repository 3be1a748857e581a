// BStringView: left-aligned text centred on the frame's height, in the
// view's font, narrowed where it is a little too wide for the frame,
// clipped where no readable size holds it; SetText redraws.
#include <StringView.h>

#include "ControlLook.h"
#include "ControlsWindow.h"
#include "render/ScopedScale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Line {
	const char* name;
	BRect frame;
	const BFont* font;
};

// Names the case in test listings.
void
PrintTo(const Line& value, std::ostream* out)
{
	*out << value.name;
}

class StringViewLine : public ::testing::TestWithParam<Line> {};

} // namespace

TEST_P(StringViewLine, TextCentredInTheFrameHeight)
{
	HeadlessApp app;
	ControlsWindow* window = new ControlsWindow(BRect(0, 0, 400, 100), "Line");
	BRect frame = GetParam().frame;
	BStringView* line = new BStringView(frame, "lbl1", "Hxg Modifier : Hxg");
	line->SetFont(GetParam().font, B_FONT_ALL);
	window->Host()->AddChild(line);
	window->Show();
	int32 id = app.Display().WaitForWindow("Line");
	ASSERT_TRUE(app.WaitIdle());
	font_height height;
	GetParam().font->GetHeight(&height);

	BRect text = DarkPixels(app.Display(), id, frame.InsetByCopy(-5, -5));
	ASSERT_TRUE(text.IsValid());
	EXPECT_NEAR(text.left, frame.left, 1);
	// From the top of the H to the bottom of the g: the font's ascent
	// and descent, as much above the frame's middle as below it.
	float middle = (frame.top + frame.bottom) / 2;
	EXPECT_NEAR(middle - text.top, text.bottom - middle, 2.5);
	EXPECT_GE(text.top, frame.top - 1);
	EXPECT_LE(text.bottom, frame.bottom + 1);
}

INSTANTIATE_TEST_SUITE_P(StringView, StringViewLine,
	::testing::Values(
		Line{"TenHighPlain", BRect(10, 20, 340, 30), be_plain_font},
		Line{"FifteenHighFixed", BRect(10, 20, 370, 35), be_fixed_font},
		Line{"TwentyHighFixed", BRect(10, 20, 370, 40), be_fixed_font}),
	[](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(StringView, ClippedAtItsFrameAndRedrawnBySetText)
{
	HeadlessApp app;
	ControlsWindow* window = new ControlsWindow(BRect(0, 0, 300, 60), "Clip");
	BStringView* line = new BStringView(BRect(10, 20, 60, 35), "lbl2", "");
	window->Host()->AddChild(line);
	window->Show();
	int32 id = app.Display().WaitForWindow("Clip");
	ASSERT_TRUE(app.WaitIdle());
	EXPECT_FALSE(DarkPixels(app.Display(), id, BRect(0, 0, 300, 60)).IsValid());

	app.WithWindow(id,
		[&](BWindow*) { line->SetText("18 - 0x12; 75 - 0x4B; 127 - 0x7F"); });
	ASSERT_TRUE(app.WaitIdle());

	BRect text = DarkPixels(app.Display(), id, BRect(0, 0, 300, 60));
	ASSERT_TRUE(text.IsValid());
	EXPECT_LE(text.right, 60);
	EXPECT_GT(text.right, 50);
	app.WithWindow(id, [&](BWindow*) {
		EXPECT_STREQ(line->Text(), "18 - 0x12; 75 - 0x4B; 127 - 0x7F");
	});
}

TEST(StringView, ATextALittleTooWideIsDrawnNarrowerToFitItsFrame)
{
	HeadlessApp app;
	ControlsWindow* window = new ControlsWindow(BRect(0, 0, 300, 60), "Fit");
	const char* text = "Selected : 56797 - DDDD";
	ASSERT_GT(be_plain_font->StringWidth(text), 101);
	window->Host()->AddChild(
		new BStringView(BRect(10, 20, 110, 35), "lbl1", text));
	window->Show();
	int32 id = app.Display().WaitForWindow("Fit");
	ASSERT_TRUE(app.WaitIdle());

	BRect ink = DarkPixels(app.Display(), id, BRect(0, 0, 300, 60));
	ASSERT_TRUE(ink.IsValid());
	EXPECT_NEAR(ink.left, 10, 1);
	EXPECT_LT(ink.right, 110) << "ends inside the frame";
	EXPECT_GT(ink.right, 95) << "whole, not cut short";
}

// A frame that runs past its parent shows only up to the parent's edge:
// the text is fitted to that part, as in a frame that ends there.
TEST(StringView, ATextIsFittedToThePartOfTheFrameItsParentShows)
{
	HeadlessApp app;
	ControlsWindow* window = new ControlsWindow(BRect(0, 0, 300, 60), "Fit");
	const char* text = "Selected : 56797 - DDDD";
	const float width = be_plain_font->StringWidth(text);
	ASSERT_GT(width, 100);
	ASSERT_LT(width, 129);
	BView* parent = new BView(BRect(10, 10, 109, 59), "parent", 0, 0);
	parent->AddChild(new BStringView(BRect(0, 5, 130, 20), "past", text));
	parent->AddChild(new BStringView(BRect(0, 25, 99, 40), "inside", text));
	window->Host()->AddChild(parent);
	window->Show();
	int32 id = app.Display().WaitForWindow("Fit");
	ASSERT_TRUE(app.WaitIdle());

	for (int32 x = 10; x <= 109; x++) {
		for (int32 y = 0; y <= 15; y++) {
			ASSERT_EQ(app.Display().PixelAt(id, x, 15 + y),
				app.Display().PixelAt(id, x, 35 + y))
				<< x << "," << y;
		}
	}
	EXPECT_TRUE(
		DarkPixels(app.Display(), id, BRect(10, 15, 109, 30)).IsValid());
}

TEST(StringView, ATextThatMayNotNarrowKeepsItsFontAndIsClipped)
{
	HeadlessApp app;
	ControlsWindow* window = new ControlsWindow(BRect(0, 0, 300, 60), "Fit");
	const char* text = "Selected : 56797 - DDDD";
	BStringView* narrowed =
		new BStringView(BRect(10, 5, 110, 20), "narrowed", text);
	BStringView* clipped =
		new BStringView(BRect(10, 30, 110, 45), "clipped", text);
	BStringView* wide = new BStringView(BRect(150, 30, 299, 45), "wide", text);
	clipped->SetNarrowsToFit(false);
	for (BStringView* line : {narrowed, clipped, wide})
		window->Host()->AddChild(line);
	window->Show();
	int32 id = app.Display().WaitForWindow("Fit");
	ASSERT_TRUE(app.WaitIdle());

	BRect ink = DarkPixels(app.Display(), id, BRect(0, 30, 140, 45));
	ASSERT_TRUE(ink.IsValid());
	EXPECT_LE(ink.right, 110);
	EXPECT_GT(ink.right, 105) << "runs on to the edge of its frame";
	// Up to its frame's edge, the same pixels as the text in a frame wide
	// enough for it; the narrowed line differs.
	bool narrowedDiffers = false;
	for (int32 x = 10; x <= 110; x++) {
		for (int32 y = 0; y <= 15; y++) {
			const rgb_color got = app.Display().PixelAt(id, x, 30 + y);
			const rgb_color want = app.Display().PixelAt(id, x + 140, 30 + y);
			ASSERT_EQ(got, want) << x << "," << y;
			narrowedDiffers |= app.Display().PixelAt(id, x, 5 + y) != want;
		}
	}
	EXPECT_TRUE(narrowedDiffers);
}

TEST(FittingFont, NarrowsOnlyWhatDoesNotFitAndOnlyToAReadableSize)
{
	using BPrivate::ControlLook::FittingFont;
	using BPrivate::ControlLook::kSmallestFittingSize;
	const char* text = "CJK Unified Ideographs Extension A";
	const float width = be_plain_font->StringWidth(text);

	EXPECT_EQ(FittingFont(*be_plain_font, text, width + 1), *be_plain_font);

	const BFont narrow = FittingFont(*be_plain_font, text, 135);
	EXPECT_NE(narrow, *be_plain_font);
	EXPECT_FALSE(narrow.IsFixed());
	EXPECT_LE(narrow.StringWidth(text), 134);
	EXPECT_GE(narrow.Size(), kSmallestFittingSize);
	// The condensed face holds more than the plain one at the same size.
	BFont plainAtThatSize(be_plain_font);
	plainAtThatSize.SetSize(narrow.Size());
	EXPECT_LT(narrow.StringWidth(text), plainAtThatSize.StringWidth(text));

	EXPECT_EQ(FittingFont(
				  *be_fixed_font, text, be_fixed_font->StringWidth(text) - 20),
		*be_fixed_font)
		<< "a fixed-width text keeps its columns and is clipped";

	EXPECT_EQ(FittingFont(*be_plain_font, text, width / 3), *be_plain_font)
		<< "no readable size holds it: clipped as it is";
}

// At scale 2 glyphs are rendered at twice the size, whose rounded advances
// add up to another width: the fitting measures what is drawn. Each frame
// is as narrow as the text's fitting font at scale 1 allows.
TEST(FittingFont, MeasuresTheTextAsDrawnAtTheDisplaysScale)
{
	using BPrivate::ControlLook::DrawnWidth;
	using BPrivate::ControlLook::FittingFont;
	for (const char* text :
		{"Selected : 56797 - DDDD", "CJK Unified Ideographs Extension A"}) {
		const float tight =
			DrawnWidth(FittingFont(*be_plain_font, text, 135), text) + 1;
		ScopedScale scale(2);
		const BFont atTwo = FittingFont(*be_plain_font, text, tight);
		EXPECT_NE(atTwo, *be_plain_font) << text;
		EXPECT_LE(DrawnWidth(atTwo, text), tight - 1) << text;
	}
}
