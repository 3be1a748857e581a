/*
 * Paints the parts of the controls from lines, fills and text, given a view and a rectangle, and
 * keeps no state between calls. The larger parts are built in layers from the stroke helpers and
 * DrawBevel, and later strokes cover earlier ones, so the order inside a function matters. Most
 * text goes through DrawLabel, which can narrow the font with FittingFont while it measures and
 * draws and then puts the view's font back. DrawFocusUnderline takes the same path so that its
 * line matches the label.
 */
#include "ControlLook.h"

#include <Font.h>
#include <View.h>

#include "FontFace.h"
#include "PixelRect.h"
#include "WindowPrivate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace BPrivate {
namespace ControlLook {

namespace {

const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kWhite = make_color(255, 255, 255);

// The top edge of `rect` may leave a gap (a box label sits in it).
void
StrokeFrame(BView* view, BRect rect, rgb_color color, float gapLeft = 0,
	float gapRight = -1)
{
	view->SetHighColor(color);
	// The default gap, 0 to -1, is empty and gives an unbroken top line.
	if (gapRight < gapLeft) {
		view->StrokeLine(rect.LeftTop(), rect.RightTop());
	} else {
		// Each piece is drawn only if something is left of it: on a rect from 0 to 100, a gap from
		// 7 to 40 leaves 0 to 6 and 41 to 100.
		if (gapLeft > rect.left)
			view->StrokeLine(rect.LeftTop(), BPoint(gapLeft - 1, rect.top));
		if (gapRight < rect.right)
			view->StrokeLine(BPoint(gapRight + 1, rect.top), rect.RightTop());
	}
	view->StrokeLine(rect.LeftTop(), rect.LeftBottom());
	view->StrokeLine(rect.LeftBottom(), rect.RightBottom());
	view->StrokeLine(rect.RightTop(), rect.RightBottom());
}

// The outline of a button: the corners are left out, so it looks rounded.
void
StrokeCutCorners(BView* view, BRect r, rgb_color color)
{
	view->SetHighColor(color);
	view->StrokeLine(BPoint(r.left + 1, r.top), BPoint(r.right - 1, r.top));
	view->StrokeLine(
		BPoint(r.left + 1, r.bottom), BPoint(r.right - 1, r.bottom));
	view->StrokeLine(BPoint(r.left, r.top + 1), BPoint(r.left, r.bottom - 1));
	view->StrokeLine(BPoint(r.right, r.top + 1), BPoint(r.right, r.bottom - 1));
}

// Where DrawLabel puts the text: its left end on the baseline.
BPoint
LabelOrigin(const BView* view, const char* text, BRect frame, alignment align)
{
	float x = frame.left;
	if (align != B_ALIGN_LEFT) {
		// A rect from 0 to 99 covers 100 pixels, hence the + 1. A text 40 wide leaves 60, so
		// centring moves it by 30; a text wider than the frame makes this negative and starts left
		// of it.
		float room = frame.Width() + 1 - view->StringWidth(text);
		x += std::floor(align == B_ALIGN_CENTER ? room / 2 : room);
	}
	return BPoint(x, CenteredBaseline(view, frame));
}

// Runs `draw` with the view's font narrowed as far as the text needs to
// fit `frame` (FittingFont), then gives the view its font back.
template <typename Draw>
void
WithFittingFont(BView* view, const char* text, BRect frame, Draw draw)
{
	BFont font;
	view->GetFont(&font);
	const BFont fitting =
		FittingFont(font, text, frame.Width() + 1, ScaleOf(view));
	// The narrowed font has to be in the view while `draw` runs, because LabelOrigin measures with
	// the view's own font. Restoring it afterwards keeps one narrowing from becoming the start of
	// the next.
	view->SetFont(&fitting);
	draw();
	view->SetFont(&font);
}

} // namespace

rgb_color
PanelColor()
{
	return ui_color(B_PANEL_BACKGROUND_COLOR);
}
rgb_color
TextColor()
{
	return kBlack;
}
rgb_color
DisabledTextColor()
{
	return make_color(136, 136, 136);
}
rgb_color
ShineColor()
{
	return kWhite;
}
rgb_color
ShadowColor()
{
	return make_color(152, 152, 152);
}
rgb_color
DarkShadowColor()
{
	return make_color(96, 96, 96);
}

rgb_color
ButtonFaceColor(bool pressed)
{
	return pressed ? make_color(168, 168, 168) : make_color(232, 232, 232);
}

rgb_color
ListBackgroundColor()
{
	return ui_color(B_LIST_BACKGROUND_COLOR);
}
rgb_color
ListSelectionColor()
{
	return ui_color(B_LIST_SELECTED_BACKGROUND_COLOR);
}
rgb_color
MenuBackgroundColor()
{
	return ui_color(B_MENU_BACKGROUND_COLOR);
}

rgb_color
MenuSelectionColor()
{
	return ui_color(B_MENU_SELECTION_BACKGROUND_COLOR);
}

rgb_color
FocusColor()
{
	return ui_color(B_KEYBOARD_NAVIGATION_COLOR);
}

void
AdoptParentColors(BView* view)
{
	// A view without a parent keeps its own view colour; the low colour follows the view colour
	// either way.
	if (view->Parent() != NULL)
		view->SetViewColor(view->Parent()->ViewColor());
	view->SetLowColor(view->ViewColor());
}

float
CenteredBaseline(const BView* view, BRect frame)
{
	font_height height;
	view->GetFontHeight(&height);
	float textHeight = height.ascent + height.descent;
	// Adding 0.5 before the floor rounds to the nearest whole pixel. In a frame from 0 to 23 with
	// ascent 9 and descent 3, 6 pixels stay free above the text and the baseline is at 15.
	return std::floor(frame.top + (frame.Height() + 1 - textHeight) / 2
		+ height.ascent + 0.5f);
}

float
DrawnWidth(const BFont& font, const char* text, int32 scale)
{
	return DrawnWidth(font, text, strlen(text), scale);
}

float
DrawnWidth(const BFont& font, const char* text, int32 length, int32 scale)
{
	// Measured at the enlarged size and divided back: size 12 at scale 2 is measured at 24, and a
	// result of 101 there counts as 50.5.
	return font.Face().StringWidth(text, length, font.Size() * scale) / scale;
}

BFont
FittingFont(const BFont& font, const char* text, float width, int32 scale)
{
	// The last glyph's ink may reach a pixel past its advance.
	const float room = width - 1;
	if (DrawnWidth(font, text, scale) <= room)
		return font;
	// A fixed-width text is clipped instead: its columns are what it is for,
	// and a smaller size would move every one of them.
	if (font.IsFixed())
		return font;
	BFont narrow(BPrivate::kCondensedFace, font.Size());
	// The condensed face is tried at the full size first, so size 9 goes through 9, 8.5, 8, 7.5
	// and 7. A font already below the smallest size skips the loop and comes back unchanged.
	for (float size = font.Size(); size >= kSmallestFittingSize;
		 size -= kFittingSizeStep) {
		narrow.SetSize(size);
		if (DrawnWidth(narrow, text, scale) <= room)
			return narrow;
	}
	return font;
}

void
DrawLabel(BView* view, const char* text, BRect frame, alignment align,
	rgb_color textColor, rgb_color background, bool narrowToFit)
{
	// The origin is worked out inside the lambda, so it is measured after WithFittingFont has
	// changed the font. The low colour is what the glyph edges blend into and must match what is
	// already painted there.
	const auto draw = [&] {
		view->SetDrawingMode(B_OP_COPY);
		view->SetHighColor(textColor);
		view->SetLowColor(background);
		view->DrawString(text, LabelOrigin(view, text, frame, align));
	};
	if (narrowToFit)
		WithFittingFont(view, text, frame, draw);
	else
		draw();
}

void
DrawFocusUnderline(BView* view, const char* text, BRect frame, alignment align)
{
	WithFittingFont(view, text, frame, [&] {
		// Two pixels below the baseline, clear of the text's descenders.
		const BPoint start =
			LabelOrigin(view, text, frame, align) + BPoint(0, 2);
		// Both ends of a line are painted, so a width of 40 needs an end 39 further on. The lower
		// limit of 0 keeps an empty text from drawing backwards.
		const float width = std::ceil(view->StringWidth(text));
		view->SetHighColor(FocusColor());
		view->StrokeLine(start, start + BPoint(std::max(width - 1, 0.0f), 0));
	});
}

void
DrawBevel(BView* view, BRect rect, rgb_color topLeft, rgb_color bottomRight)
{
	// The top and left lines stop one pixel short, so the top right and bottom left corners keep
	// the bottomRight colour.
	view->SetHighColor(bottomRight);
	view->StrokeLine(rect.LeftBottom(), rect.RightBottom());
	view->StrokeLine(rect.RightTop(), rect.RightBottom());
	view->SetHighColor(topLeft);
	view->StrokeLine(rect.LeftTop(), BPoint(rect.right - 1, rect.top));
	view->StrokeLine(rect.LeftTop(), BPoint(rect.left, rect.bottom - 1));
}

void
DrawButton(BView* view, BRect bounds, const char* label, bool pressed,
	bool isDefault, bool enabled)
{
	rgb_color outline = enabled ? DarkShadowColor() : ShadowColor();
	StrokeCutCorners(view, bounds, outline);
	BRect face = bounds.InsetByCopy(1, 1);
	// The second outline takes one more pixel on each side of the face, so the button's outer size
	// stays the same.
	if (isDefault) {
		view->SetHighColor(outline);
		view->StrokeRect(face);
		face.InsetBy(1, 1);
	}
	view->SetHighColor(ButtonFaceColor(pressed));
	view->FillRect(face);
	if (pressed)
		DrawBevel(view, face, DarkShadowColor(), ButtonFaceColor(false));
	else
		DrawBevel(view, face, ShineColor(), ShadowColor());
	// Centred in `bounds` and not in `face`, so the label does not shift when the button becomes
	// the default one.
	DrawLabel(view, label, bounds, B_ALIGN_CENTER,
		enabled ? TextColor() : DisabledTextColor(), ButtonFaceColor(pressed));
}

void
DrawRadioBox(BView* view, BRect circle, bool on, bool pressed, bool enabled)
{
	view->SetHighColor(pressed ? ShadowColor() : ShineColor());
	view->FillEllipse(circle);
	view->SetHighColor(enabled ? DarkShadowColor() : ShadowColor());
	view->StrokeEllipse(circle);
	if (!on)
		return;
	view->SetHighColor(enabled ? TextColor() : DisabledTextColor());
	// The dot leaves a ring 3 pixels wide: a circle of Width() 12 gets a dot of Width() 6.
	view->FillEllipse(circle.InsetByCopy(3, 3));
}

void
DrawBoxBorder(BView* view, BRect rect, border_style border, float labelLeft,
	float labelRight)
{
	if (border == B_NO_BORDER)
		return;
	if (border == B_PLAIN_BORDER) {
		StrokeFrame(view, rect, ShadowColor(), labelLeft, labelRight);
		return;
	}
	// Etched: a shadow line with a shine line one pixel below and right.
	BRect shadow(rect.left, rect.top, rect.right - 1, rect.bottom - 1);
	// Shine goes first, so the shadow wins where the two frames cross. The shadow frame was made
	// one pixel smaller, which keeps the shifted shine frame inside `rect`.
	StrokeFrame(
		view, shadow.OffsetByCopy(1, 1), ShineColor(), labelLeft, labelRight);
	StrokeFrame(view, shadow, ShadowColor(), labelLeft, labelRight);
}

void
DrawBoxLabel(BView* view, const char* label, BPoint leftTop)
{
	BFont font;
	view->GetFont(&font);
	std::vector<GlyphCache::Entry> glyphs;
	font.Face().GetGlyphs(label, (int32)strlen(label), font.Size(), glyphs);
	// Starting at 0 covers an empty label and glyphs that lie wholly below the baseline.
	int32 inkAscent = 0;
	for (const GlyphCache::Entry& glyph : glyphs)
		inkAscent = std::max(inkAscent, glyph->top);
	view->SetDrawingMode(B_OP_COPY);
	view->SetHighColor(TextColor());
	view->SetLowColor(view->ViewColor());
	// DrawString takes the baseline, so with a tallest glyph of 8 it lies 8 below `leftTop`.
	view->DrawString(label, leftTop + BPoint(0, inkAscent));
}

void
DrawSunkenBorder(BView* view, BRect rect, border_style border, bool highlighted)
{
	if (border == B_NO_BORDER)
		return;
	if (border == B_PLAIN_BORDER) {
		StrokeFrame(view, rect, highlighted ? FocusColor() : DarkShadowColor());
		return;
	}
	// Only the outer line shows the focus; the inner bevel below is drawn in both cases, so the
	// border stays two pixels wide.
	if (highlighted)
		StrokeFrame(view, rect, FocusColor());
	else
		DrawBevel(view, rect, ShadowColor(), ShineColor());
	DrawBevel(view, rect.InsetByCopy(1, 1), DarkShadowColor(), PanelColor());
}

void
DrawMenuBarBackground(BView* view, BRect bounds)
{
	view->SetHighColor(MenuBackgroundColor());
	view->FillRect(bounds);
	DrawBevel(view, bounds, ShineColor(), ShadowColor());
}

void
DrawMenuFrame(BView* view, BRect bounds)
{
	view->SetHighColor(MenuBackgroundColor());
	view->FillRect(bounds);
	StrokeFrame(view, bounds, DarkShadowColor());
	// One pixel further in, or it would paint over the outline.
	DrawBevel(view, bounds.InsetByCopy(1, 1), ShineColor(), ShadowColor());
}

void
DrawMenuSeparator(BView* view, BRect frame)
{
	// The floor puts the pair of lines on whole pixels: a frame from 0 to 9 gets its shadow at 4
	// and its shine at 5.
	float y = std::floor((frame.top + frame.bottom) / 2);
	view->SetHighColor(ShadowColor());
	view->StrokeLine(BPoint(frame.left + 1, y), BPoint(frame.right - 1, y));
	view->SetHighColor(ShineColor());
	view->StrokeLine(
		BPoint(frame.left + 1, y + 1), BPoint(frame.right - 1, y + 1));
}

void
DrawMenuLabel(BView* view, const char* label, BRect frame, float textLeft,
	bool highlighted, bool enabled)
{
	rgb_color background =
		highlighted ? MenuSelectionColor() : MenuBackgroundColor();
	// A label that is not highlighted paints no background, so the menu's colour must already be
	// there for its text to blend into.
	if (highlighted) {
		view->SetHighColor(background);
		view->FillRect(frame);
	}
	rgb_color text = highlighted ? ui_color(B_MENU_SELECTED_ITEM_TEXT_COLOR)
								 : ui_color(B_MENU_ITEM_TEXT_COLOR);
	// Starts at `textLeft`, so that narrowing counts only the room to the right of it.
	BRect textFrame(textLeft, frame.top, frame.right, frame.bottom);
	DrawLabel(view, label, textFrame, B_ALIGN_LEFT,
		enabled ? text : DisabledTextColor(), background);
}

void
DrawListRowBackground(BView* view, BRect frame, bool selected)
{
	view->SetHighColor(selected ? ListSelectionColor() : ListBackgroundColor());
	view->FillRect(frame);
}

void
DrawScrollArrow(BView* view, BRect frame, arrow_direction direction,
	bool pressed, bool enabled)
{
	view->SetHighColor(ButtonFaceColor(pressed));
	view->FillRect(frame);
	if (pressed)
		DrawBevel(view, frame, ShadowColor(), ShineColor());
	else
		DrawBevel(view, frame, ShineColor(), ShadowColor());

	// The arrow is placed from a whole-pixel centre, 7 pixels along its base and 4 deep. In a
	// frame from 0 to 13 the centre is (6, 6), and the up arrow has corners (3, 8), (9, 8) and (6,
	// 5).
	float cx = std::floor((frame.left + frame.right) / 2);
	float cy = std::floor((frame.top + frame.bottom) / 2);
	BPoint a, b, c;
	switch (direction) {
		case kArrowUp:
			a = BPoint(cx - 3, cy + 2);
			b = BPoint(cx + 3, cy + 2);
			c = BPoint(cx, cy - 1);
			break;
		case kArrowDown:
			a = BPoint(cx - 3, cy - 1);
			b = BPoint(cx + 3, cy - 1);
			c = BPoint(cx, cy + 2);
			break;
		case kArrowLeft:
			a = BPoint(cx + 2, cy - 3);
			b = BPoint(cx + 2, cy + 3);
			c = BPoint(cx - 1, cy);
			break;
		case kArrowRight:
			a = BPoint(cx - 1, cy - 3);
			b = BPoint(cx - 1, cy + 3);
			c = BPoint(cx + 2, cy);
			break;
	}
	view->SetHighColor(enabled ? TextColor() : ShadowColor());
	view->FillTriangle(a, b, c);
}

void
DrawScrollTrack(BView* view, BRect frame)
{
	view->SetHighColor(make_color(192, 192, 192));
	view->FillRect(frame);
	// Only the top and left edges are shaded, which makes the track look sunk.
	view->SetHighColor(ShadowColor());
	view->StrokeLine(frame.LeftTop(), frame.RightTop());
	view->StrokeLine(frame.LeftTop(), frame.LeftBottom());
}

void
DrawScrollThumb(BView* view, BRect frame, orientation direction)
{
	view->SetHighColor(PanelColor());
	view->FillRect(frame);
	StrokeFrame(view, frame, DarkShadowColor());
	DrawBevel(view, frame.InsetByCopy(1, 1), ShineColor(), ShadowColor());

	// Three grip lines across the middle.
	float cx = std::floor((frame.left + frame.right) / 2);
	float cy = std::floor((frame.top + frame.bottom) / 2);
	view->SetHighColor(ShadowColor());
	// Steps of 2 leave a free pixel between the lines: with cy at 20 they lie at 18, 20 and 22.
	// They run across the direction of scrolling.
	for (float d = -2; d <= 2; d += 2) {
		if (direction == B_VERTICAL)
			view->StrokeLine(BPoint(frame.left + 4, cy + d),
				BPoint(frame.right - 4, cy + d));
		else
			view->StrokeLine(BPoint(cx + d, frame.top + 4),
				BPoint(cx + d, frame.bottom - 4));
	}
}

void
DrawAlertStripe(BView* view, BRect stripe)
{
	view->SetHighColor(make_color(192, 192, 192));
	view->FillRect(stripe);
}

void
DrawAlertSign(BView* view, BRect circle, rgb_color color, const char* mark)
{
	view->SetHighColor(color);
	view->FillEllipse(circle);
	view->SetHighColor(DarkShadowColor());
	view->StrokeEllipse(circle);
	BFont font(be_bold_font);
	// The mark's size follows the sign: a Height() of 32 gives 22.4, cut to 22. DrawLabel puts
	// back the font it finds, which is this one, so the view still has the bold font after the
	// call.
	font.SetSize(std::floor(circle.Height() * 0.7f));
	view->SetFont(&font);
	DrawLabel(view, mark, circle, B_ALIGN_CENTER, ShineColor(), color);
}

} // namespace ControlLook
} // namespace BPrivate
