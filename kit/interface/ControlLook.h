// The look of the controls: free drawing functions over a view, so that the
// controls keep only their state. Rectangles are in the view's coordinates;
// the functions leave the view's high and low colours changed.
#ifndef _CONTROL_LOOK_H
#define _CONTROL_LOOK_H

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Rect.h>

#include "PixelRect.h"

class BFont;
class BView;

namespace BPrivate {
namespace ControlLook {

// The colours the controls share.
rgb_color PanelColor();
rgb_color TextColor();
rgb_color DisabledTextColor();
rgb_color ShineColor();
rgb_color ShadowColor();
rgb_color DarkShadowColor();
rgb_color ButtonFaceColor(bool pressed);
rgb_color ListBackgroundColor();
rgb_color ListSelectionColor();
rgb_color MenuBackgroundColor();
rgb_color MenuSelectionColor();
// What shows the keyboard focus.
rgb_color FocusColor();

// The view takes its parent's view colour as its view and low colour, as
// controls do when they are attached.
void AdoptParentColors(BView* view);

// The baseline, in the view, that centres the view's font in `frame`'s
// height.
float CenteredBaseline(const BView* view, BRect frame);

// The smallest size that is still read easily, and the step by which
// FittingFont narrows a text.
constexpr float kSmallestFittingSize = 7;
constexpr float kFittingSizeStep = 0.5f;

// The text's advance as the painter draws it: its glyphs rendered at the
// scale (a window's, ScaleOf), in Be pixels (at scale 1, StringWidth).
float DrawnWidth(
	const BFont& font, const char* text, int32 scale = DisplayScale());
float DrawnWidth(
	const BFont& font, const char* text, int32 length, int32 scale);

// `font` where the text, as drawn, fits `width` pixels, with one to spare;
// else the largest size, in steps down from the font's own, at which it
// fits in the condensed face. A fixed-width text, and one that fits at no
// readable size, keeps `font` and is clipped.
BFont FittingFont(const BFont& font, const char* text, float width,
	int32 scale = DisplayScale());

// One line of text in the view's font, or (with `narrowToFit`) the fitting
// font where the text is wider than `frame`, vertically centred in `frame`,
// aligned inside it, blended over `background`.
void DrawLabel(BView* view, const char* text, BRect frame, alignment align,
	rgb_color textColor, rgb_color background, bool narrowToFit = true);

// The focus mark of a control: a line in the focus colour under its label,
// placed as DrawLabel places the label.
void DrawFocusUnderline(
	BView* view, const char* text, BRect frame, alignment align);

// A line on the top and left edges of `rect` in one colour and on the
// bottom and right in another.
void DrawBevel(
	BView* view, BRect rect, rgb_color topLeft, rgb_color bottomRight);

// A push button filling `bounds`: dark outline with cut corners, a raised
// face, sunk while pressed; the default button gets a second outline.
void DrawButton(BView* view, BRect bounds, const char* label, bool pressed,
	bool isDefault, bool enabled);

// The round box of a radio button in `circle`, with its dot when on.
void DrawRadioBox(
	BView* view, BRect circle, bool on, bool pressed, bool enabled);

// A box border around `rect`; with a label the top line is left out
// between labelLeft and labelRight.
void DrawBoxBorder(BView* view, BRect rect, border_style border,
	float labelLeft = 0, float labelRight = -1);

// A box's label with its glyphs' tops at `leftTop`: the face's ascent
// also holds room for accents, which would push a label's descenders into
// the box's first row of children.
void DrawBoxLabel(BView* view, const char* label, BPoint leftTop);

// The sunken border of a scroll view: one pixel plain, two fancy; its
// outer line in the focus colour while the view inside has the focus.
void DrawSunkenBorder(
	BView* view, BRect rect, border_style border, bool highlighted = false);

void DrawMenuBarBackground(BView* view, BRect bounds);
// The drop-down list's outline and face.
void DrawMenuFrame(BView* view, BRect bounds);
void DrawMenuSeparator(BView* view, BRect frame);
// One menu title or item: highlighted when open or under the pointer.
void DrawMenuLabel(BView* view, const char* label, BRect frame, float textLeft,
	bool highlighted, bool enabled);

// A list row's background.
void DrawListRowBackground(BView* view, BRect frame, bool selected);

enum arrow_direction { kArrowUp, kArrowDown, kArrowLeft, kArrowRight };
void DrawScrollArrow(BView* view, BRect frame, arrow_direction direction,
	bool pressed, bool enabled);
void DrawScrollTrack(BView* view, BRect frame);
void DrawScrollThumb(BView* view, BRect frame, orientation direction);

// The alert's grey stripe on the left and its round sign with a mark.
void DrawAlertStripe(BView* view, BRect stripe);
void DrawAlertSign(
	BView* view, BRect circle, rgb_color color, const char* mark);

} // namespace ControlLook
} // namespace BPrivate

#endif
