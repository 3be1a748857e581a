// BTextView's lines: a break at each '\n', and between words where a line
// is wider than the text rectangle.
#include <TextView.h>

#include "ControlLook.h"
#include "render/ScopedScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks how text is split into lines and measured, on views that are never put in a window. Each
// Breaks case gives a text, a rectangle width and the lines expected; the parameterised test
// compares their count and their widths in the plain font. Two further tests cover an overlong
// word and a change of font.
struct Breaks {
	const char* name;
	const char* text;
	float width; // of the text rectangle, in pixels
	std::vector<std::string> lines;
};

void
PrintTo(const Breaks& value, std::ostream* out)
{
	*out << value.name;
}

class TextViewBreaks : public ::testing::TestWithParam<Breaks> {};

} // namespace

TEST_P(TextViewBreaks, BreaksLinesAtNewlinesAndBetweenWords)
{
	BTextView view(BRect(0, 0, 400, 100), "_tv_",
		BRect(0, 0, GetParam().width - 1, 0), B_FOLLOW_NONE, B_WILL_DRAW);
	view.SetText(GetParam().text);

	const std::vector<std::string>& lines = GetParam().lines;
	// ASSERT stops the test on a wrong count, before the loop could index past the end of lines.
	ASSERT_EQ(view.CountLines(), (int32)lines.size());
	for (int32 i = 0; i < view.CountLines(); i++) {
		EXPECT_EQ(
			view.LineWidth(i), be_plain_font->StringWidth(lines[i].c_str()))
			<< lines[i];
		EXPECT_LE(view.LineWidth(i), GetParam().width) << lines[i];
	}
}

// A final newline opens no further line, and empty text still counts as one.
INSTANTIATE_TEST_SUITE_P(TextView, TextViewBreaks,
	::testing::Values(Breaks{"OneLine", "Zorvel", 300, {"Zorvel"}},
		Breaks{"Newlines", "a\n\nb\n", 300, {"a", "", "b"}},
		Breaks{"Empty", "", 300, {""}},
		Breaks{"WrapsBetweenWords", "one two three four", 45,
			{"one two", "three", "four"}}),
	[](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(TextView, WordWiderThanTheRectStandsAlone)
{
	BTextView view(BRect(0, 0, 100, 100), "_tv_", BRect(0, 0, 19, 0),
		B_FOLLOW_NONE, B_WILL_DRAW);
	view.SetText("a keymapfile b");

	// The lines are "a", "keymapfile" and "b"; index 1 is the word too wide for the 20-pixel
	// rectangle.
	EXPECT_EQ(view.CountLines(), 3);
	EXPECT_GT(view.LineWidth(1), 20);
}

TEST(TextView, FixedFontChangesTheMeasures)
{
	BTextView view(BRect(0, 0, 400, 100), "_tv_", BRect(0, 0, 399, 0),
		B_FOLLOW_NONE, B_WILL_DRAW);
	view.SetText("iiii\nWWWW");
	EXPECT_LT(view.LineWidth(0), view.LineWidth(1));

	// The font changes after the text is set, so the existing lines must be measured anew.
	view.SetFontAndColor(be_fixed_font, B_FONT_ALL, NULL);

	EXPECT_EQ(view.LineWidth(0), view.LineWidth(1));
	font_height height;
	be_fixed_font->GetHeight(&height);
	EXPECT_EQ(view.LineHeight(),
		std::ceil(height.ascent + height.descent + height.leading));
	EXPECT_EQ(view.TextHeight(), 2 * view.LineHeight());
}

// At scale 2 the glyphs are rendered at twice the size, and their rounded
// advances add up to another width than twice the width at scale 1: the
// lines are broken where they are as wide as drawn.
TEST(TextView, BreaksLinesAsWideAsTheyAreDrawnAtTheDisplaysScale)
{
	using BPrivate::ControlLook::DrawnWidth;
	const std::string text = "The backup keymap could not be restored: line "
							 "12: a key is given twice (first on line 3)";
	for (float width = 120; width <= 320; width += 1) {
		ScopedScale scale(2);
		BTextView view(BRect(0, 0, 400, 100), "_tv_", BRect(0, 0, width - 1, 0),
			B_FOLLOW_NONE, B_WILL_DRAW);
		view.SetText(text.c_str());
		ASSERT_GT(view.CountLines(), 1);
		for (int32 i = 0; i < view.CountLines(); i++) {
			std::string line = text.substr(
				view.OffsetAt(i), view.OffsetAt(i + 1) - view.OffsetAt(i));
			line.erase(line.find_last_not_of(' ') + 1);
			EXPECT_LE(DrawnWidth(*be_plain_font, line.c_str()), width)
				<< line << " in " << width;
		}
	}
}
