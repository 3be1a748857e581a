/*
 * Draws the demo's scene and reports the input that reaches it. AttachedToWindow adds the blue pad
 * as a child, Draw paints the rest, and Poll copies the keyboard state into fHeld, logs the held
 * codes and redraws the key grid and the text line. Since fHeld outlives each poll, Draw can
 * restore both at any time.
 */
#include "DemoView.h"

#include <Font.h>
#include <InterfaceDefs.h>
#include <Window.h>

#include "ClickPad.h"
#include "DemoColors.h"
#include "DemoLog.h"
#include "DemoModalWindow.h"

#include <string>

namespace {

const rgb_color kBlack = {0, 0, 0, 255};

const BRect kRedRect(20, 20, 119, 69);
// Encloses the text line that DrawHeldText writes at baseline 252; the two must move together.
const BRect kHeldTextArea(20, 240, 350, 256);

} // namespace

DemoView::DemoView(BRect frame) :
	BView(frame, "DemoView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fHeld{}
{
}

// Key codes 0 to 127 fill 8 rows of 16, so the last cell, key 127, starts at (230, 218).
BRect
DemoView::KeyCell(int32 key)
{
	float left = 20 + 14 * (key % 16);
	float top = 120 + 14 * (key / 16);
	return BRect(left, top, left + 11, top + 11);
}

BRect
DemoView::ModalCorner()
{
	return BRect(360, 260, 399, 299);
}

void
DemoView::AttachedToWindow()
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(new ClickPad(BRect(140, 20, 239, 69), "ClickPad", kDemoBlue));
}

void
DemoView::Draw(BRect)
{
	// The background goes first because it fills the whole view and would cover anything painted
	// earlier.
	SetHighColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	FillRect(Bounds());
	SetHighColor(kDemoRed);
	FillRect(kRedRect);
	SetHighColor(kDemoPurple);
	FillRect(ModalCorner());
	SetFont(be_plain_font);
	SetHighColor(kBlack);
	DrawString("Layer demo: click the pad, hold keys", BPoint(20, 100));
	DrawKeys();
	DrawHeldText();
}

void
DemoView::MouseDown(BPoint where)
{
	// The corner is checked first and returns, so a click there logs "open-modal" and no
	// "mouse-down". Clicks on the pad go to that child view, which logs them in its own
	// coordinates.
	if (ModalCorner().Contains(where)) {
		DemoLog("open-modal");
		(new DemoModalWindow())->Show();
		return;
	}
	DemoLog("mouse-down %s %d %d", Name(), (int)where.x, (int)where.y);
}

void
DemoView::Poll()
{
	key_info info;
	get_key_info(&info);
	bool any = false;
	for (uint8 byte : info.key_states)
		any = any || byte != 0;
	if (!any)
		return;
	std::string held = "held";
	for (int32 key = 0; key < 128; key++) {
		// Bits run from the highest down: key 10 is in byte 1 under the mask 0x80 >> 2, which is
		// 0x20.
		fHeld[key] = (info.key_states[key / 8] & (0x80 >> (key % 8))) != 0;
		if (fHeld[key]) {
			// The longest text, " 0x7f", takes six bytes with its terminator, so eight are enough.
			char code[8];
			snprintf(code, sizeof(code), " 0x%02x", (unsigned)key);
			held += code;
		}
	}
	DemoLog("%s", held.c_str());
	DrawKeys();
	DrawHeldText();
}

void
DemoView::DrawKeys()
{
	for (int32 key = 0; key < 128; key++) {
		SetHighColor(fHeld[key] ? kDemoLit : kDemoUnlit);
		FillRect(KeyCell(key));
	}
}

void
DemoView::DrawHeldText()
{
	std::string text = "Held:";
	for (int32 key = 0; key < 128; key++) {
		if (fHeld[key]) {
			text += ' ';
			text += std::to_string(key);
		}
	}
	SetHighColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	FillRect(kHeldTextArea);
	SetFont(be_plain_font);
	SetHighColor(kBlack);
	DrawString(text.c_str(), BPoint(20, 252));
}
