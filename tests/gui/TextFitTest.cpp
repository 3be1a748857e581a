// Every text the windows show fits its frame at the default fonts: the
// widest texts each label can hold, measured in the font the label draws
// them in (a text wider than its frame is drawn narrower), and the labels'
// pictures, whose last column stays clear of ink when nothing is cut.
#include <Button.h>
#include <ListView.h>
#include <RadioButton.h>
#include <StringView.h>
#include <Window.h>

#include <gtest/gtest.h>

#include "ControlLook.h"
#include "SelectTestWindows.h"
#include "gui/GuiZorvelDrawView.h"
#include "gui/GuiZorvelInfoView.h"
#include "gui/GuiZorvelInfoWindow.h"
#include "gui/GuiZorvelModifiersWindow.h"
#include <XkbDeadKeys.h>
#include "model/char.h"
#include "render/ScopedScale.h"
#include "unicode/unicode_table.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using BPrivate::ControlLook::DrawnWidth;
using BPrivate::ControlLook::FittingFont;

float
PixelWidth(BRect frame)
{
	return frame.Width() + 1;
}

// A rectangle of the view in its window's coordinates.
BRect
InWindow(const BView* view, BRect rect)
{
	const BPoint corner = view->Window()->Frame().LeftTop();
	return view->ConvertToScreen(rect).OffsetByCopy(-corner.x, -corner.y);
}

BRect
FrameInWindow(const BView* view)
{
	return InWindow(view, view->Bounds());
}

// The text fits `width` in the font that `font` draws it in, at a size
// that can still be read (the longest block names need the smallest).
void
ExpectFits(const BFont& font, const BString& text, float width)
{
	const BFont drawn = FittingFont(font, text.String(), width);
	EXPECT_LT(DrawnWidth(drawn, text.String()), width) << text.String();
	EXPECT_GE(drawn.Size(), BPrivate::ControlLook::kSmallestFittingSize)
		<< text.String();
}

// Of the texts, the one widest in `font`.
BString
Widest(const BFont& font, const std::vector<BString>& texts)
{
	BString widest;
	for (const BString& text : texts) {
		if (font.StringWidth(text.String()) > font.StringWidth(widest.String()))
			widest = text;
	}
	return widest;
}

class TextFitTest : public SelectFixture {
protected:
	bool IsInk(display_window_id id, int32 x, int32 y)
	{
		const rgb_color c = Display().PixelAt(id, x, y);
		return c.red + c.green + c.blue < 3 * 140;
	}

	// Whether any pixel of column x between the rows holds ink.
	bool InkInColumn(display_window_id id, int32 x, BRect rows)
	{
		for (int32 y = rows.top; y <= rows.bottom; y++) {
			if (IsInk(id, x, y))
				return true;
		}
		return false;
	}

	// The text as drawn in `frame` (in the window) is whole: there is ink,
	// and none in the frame's last column, where a cut text would end.
	void ExpectWholeText(display_window_id id, BRect frame, const BString& text)
	{
		bool inked = false;
		for (int32 x = frame.left; x < frame.right && !inked; x++)
			inked = InkInColumn(id, x, frame);
		EXPECT_TRUE(inked) << text.String() << " is drawn";
		EXPECT_FALSE(InkInColumn(id, frame.right, frame))
			<< text.String() << " reaches the edge of its frame";
	}

	// Gives the string view each text: every one fits in the font the
	// label draws it in, and the widest of them shows whole.
	void ExpectLabelFits(display_window_id id, const char* name,
		const std::vector<BString>& texts)
	{
		BRect frame;
		BString widest;
		fApp.WithWindow(id, [&](BWindow* window) {
			BStringView* label =
				dynamic_cast<BStringView*>(window->FindView(name));
			ASSERT_NE(label, nullptr) << name;
			BFont font;
			label->GetFont(&font);
			for (const BString& text : texts)
				ExpectFits(font, text, PixelWidth(label->Bounds()));
			widest = Widest(font, texts);
			label->SetText(widest.String());
			frame = FrameInWindow(label);
		});
		ASSERT_TRUE(fApp.WaitIdle());
		ExpectWholeText(id, frame, widest);
	}

	// Every string view, button and radio button of the window as it shows
	// now.
	void ExpectControlsFit(display_window_id id)
	{
		std::vector<std::pair<BRect, BString>> drawn;
		fApp.WithWindow(id, [&](BWindow* window) {
			for (int32 i = 0; i < window->CountChildren(); i++)
				CheckTree(window->ChildAt(i), drawn);
		});
		for (const auto& [frame, text] : drawn)
			ExpectWholeText(id, frame, text);
	}

	void CheckTree(BView* view, std::vector<std::pair<BRect, BString>>& drawn)
	{
		BFont font;
		view->GetFont(&font);
		if (BStringView* label = dynamic_cast<BStringView*>(view)) {
			ExpectFits(font, label->Text(), PixelWidth(label->Bounds()));
			if (label->Text()[0] != '\0')
				drawn.push_back({FrameInWindow(label), label->Text()});
		} else if (BRadioButton* radio = dynamic_cast<BRadioButton*>(view)) {
			drawn.push_back({FrameInWindow(radio), radio->Label()});
		} else if (BButton* button = dynamic_cast<BButton*>(view)) {
			// Inside the outline, at the button's own font.
			EXPECT_LE(font.StringWidth(button->Label()),
				PixelWidth(button->Bounds()) - 4)
				<< button->Label();
		}
		for (int32 i = 0; i < view->CountChildren(); i++)
			CheckTree(view->ChildAt(i), drawn);
	}
};

std::vector<BString>
SelectedTexts()
{
	std::vector<BString> texts;
	for (int32 code = 0; code <= 0xFFFF; code++) {
		char text[40];
		snprintf(text, sizeof(text), "Selected : %d - %04X", code, code);
		texts.push_back(text);
	}
	return texts;
}

std::vector<BString>
BlockNames()
{
	const UnicodeTable blocks;
	std::vector<BString> names;
	for (int32 block = 0; block < blocks.GetNum(); block++)
		names.push_back(blocks.GetTableNameByTableNum(block));
	return names;
}

TEST_F(TextFitTest, PickerLabelsHoldEveryCodeBlockNameAndPage)
{
	display_window_id picker = OpenPicker();
	ExpectControlsFit(picker);
	ExpectLabelFits(picker, "lbl1", SelectedTexts());
	std::vector<BString> pages;
	for (int32 page = 1; page <= 88; page++)
		pages.push_back(BString("Page ") << page << "/88");
	ExpectLabelFits(picker, "lbl2", pages);
	ExpectLabelFits(picker, "lbl3", BlockNames());
	// A surrogate's name line says why it cannot be picked.
	ChooseBlock(picker, UnicodeTable().GetTableNum(0xD800));
	ClickAndWait(picker, CellCentre(20, 12)); // U+D800
	const BString refusal = LabelText(picker, "lbl4");
	EXPECT_NE(strstr(refusal.String(), "UTF-16"), nullptr) << refusal.String();
	ExpectLabelFits(picker, "lbl4", {refusal});
	fApp.SaveScreenshot(picker, "picker-longest-texts");
}

// The same frames and fonts at the larger scales, where the glyphs are
// rendered at two to four times the size.
TEST_F(TextFitTest, PickerLabelsHoldTheirTextsAtEveryScale)
{
	display_window_id picker = OpenPicker();
	const std::vector<BString> codes = SelectedTexts();
	const std::vector<BString> names = BlockNames();
	fApp.WithWindow(picker, [&](BWindow* window) {
		for (int32 scale = 2; scale <= BPrivate::kMaxDisplayScale; scale++) {
			ScopedScale scoped(scale);
			for (const auto& [name, texts] :
				{std::pair{"lbl1", &codes}, std::pair{"lbl3", &names}}) {
				BView* label = window->FindView(name);
				BFont font;
				label->GetFont(&font);
				for (const BString& text : *texts)
					ExpectFits(font, text, PixelWidth(label->Bounds()));
			}
		}
	});
}

TEST_F(TextFitTest, ChooserRowsShowWholeBlockNames)
{
	display_window_id chooser = OpenChooser();
	ExpectControlsFit(chooser);
	const std::vector<BString> names = BlockNames();
	for (int32 row = 0; row < (int32)names.size(); row++) {
		BRect frame;
		fApp.WithWindow(chooser, [&](BWindow* window) {
			BListView* list =
				dynamic_cast<BListView*>(window->FindView("Utf8Tables"));
			ASSERT_NE(list, nullptr);
			list->Select(row);
			list->ScrollToSelection();
			frame = InWindow(list, list->ItemFrame(row));
		});
		ASSERT_TRUE(fApp.WaitIdle());
		ExpectWholeText(chooser, frame, names[row]);
	}
}

BString
TableLine(int32 code)
{
	BChar character;
	character.SetUtf8(code);
	return BString("Option Caps Shift Map : ")
		<< ZorvelInfoView::RetrieveKeyFromKeymap(character);
}

// A table line up to the character's opening quote.
BString
FixedPart(int32 code)
{
	BString line = TableLine(code);
	BChar character;
	character.SetUtf8(code);
	line.Truncate(line.Length() - character.GetLenght() - 1);
	return line;
}

TEST_F(TextFitTest, DetailsLinesHoldEveryKeyAndTheFixedPartOfEveryCharacter)
{
	new ZorvelInfoWindow(BRect(150, 250, 610, 585), 0x26);
	display_window_id details = WaitForDrawn("Key Mapping");
	ExpectControlsFit(details);
	std::vector<BString> keys;
	for (int32 key = 0; key < 128; key++)
		keys.push_back(ZorvelInfoView::KeyIndexText(key));
	ExpectLabelFits(details, "lblIndex", keys);

	// Room for at least one cell of the fixed font after the quote.
	std::vector<BString> parts;
	for (int32 code = 0; code <= 0xFFFF; code++)
		parts.push_back(FixedPart(code) << "\"M");
	ExpectLabelFits(details, "lbl8", parts);

	// What X gives where the keymap has no character: every dead key, and
	// the control line's note.
	std::vector<BString> deadKeys;
	for (uint32 keysym = 0xFE00; keysym <= 0xFEFF; keysym++) {
		if (BPrivate::DeadKeyText(keysym).Length() > 0)
			deadKeys.push_back(BString("Option Caps Shift Map : ")
				<< BPrivate::DeadKeyText(keysym));
	}
	ASSERT_FALSE(deadKeys.empty());
	ExpectLabelFits(details, "lbl8", deadKeys);
	const BString control = LabelText(details, "lbl9");
	EXPECT_NE(strstr(control.String(), "X makes"), nullptr) << control.String();
	ExpectLabelFits(details, "lbl9", {control});
}

// A character wider than the fixed font's cells (U+FDFD, from a fallback
// font) is clipped at the line's end: the line's fixed part keeps the
// columns of every other line.
TEST_F(TextFitTest, DetailsLinesKeepTheirColumnsBesideAWideCharacter)
{
	new ZorvelInfoWindow(BRect(150, 250, 610, 585), 0x26);
	display_window_id details = WaitForDrawn("Key Mapping");
	BRect euro;
	BRect wide;
	float fixedWidth = 0;
	float cell = 0;
	fApp.WithWindow(details, [&](BWindow* window) {
		BStringView* first =
			dynamic_cast<BStringView*>(window->FindView("lbl1"));
		BStringView* second =
			dynamic_cast<BStringView*>(window->FindView("lbl2"));
		first->SetText(TableLine(0x20AC).String());
		second->SetText(TableLine(0xFDFD).String());
		BFont font;
		first->GetFont(&font);
		ASSERT_GT(DrawnWidth(font, TableLine(0xFDFD).String()),
			PixelWidth(second->Bounds()));
		fixedWidth = DrawnWidth(font, FixedPart(0xFDFD).String());
		cell = DrawnWidth(font, " ");
		euro = FrameInWindow(first);
		wide = FrameInWindow(second);
	});
	ASSERT_TRUE(fApp.WaitIdle());
	// The hex bytes differ; the hyphen, the space and the quote after them
	// stand in the same pixels.
	const int32 from = euro.left + fixedWidth - 3 * cell;
	for (int32 x = from; x < euro.left + fixedWidth; x++) {
		for (int32 y = 0; y <= euro.Height(); y++) {
			ASSERT_EQ(Display().PixelAt(details, x, euro.top + y),
				Display().PixelAt(details, x, wide.top + y))
				<< "column " << x << ", row " << y;
		}
	}
	bool inkAtTheEdge = false;
	for (int32 x = wide.right - 3; x <= wide.right; x++)
		inkAtTheEdge |= InkInColumn(details, x, wide);
	EXPECT_TRUE(inkAtTheEdge) << "the wide character runs on to the edge";
	fApp.SaveScreenshot(details, "details-wide-character");
}

TEST_F(TextFitTest, ModifierChooserAndKeyGridTextsFit)
{
	new GuiZorvelModifiersWindow(BRect(350, 150, 630, 530), 0x26);
	ExpectControlsFit(WaitForDrawn("Choose a modifier"));

	BWindow* grid =
		new BWindow(BRect(20, 20, 400, 320), "Grid", B_TITLED_WINDOW, 0);
	grid->AddChild(new DrawView(BRect(10, 10, 340, 240), "DrawView"));
	grid->Show();
	ExpectControlsFit(WaitForDrawn("Grid"));
}

} // namespace
