/*
 * Paints a test scene of coloured areas, a grid with one cell per key code and a line listing held
 * keys, and logs clicks and keys. Poll reads the keyboard state into fHeld, which DrawKeys and
 * DrawHeldText turn into pixels; Draw uses the same two methods, so a repaint shows the same
 * state. A click in the purple corner opens the modal window.
 */
#include "DemoView.h"

#include <Font.h>
#include <InterfaceDefs.h>
#include <Window.h>

#include "ClickPad.h"
#include "DemoLog.h"
#include "DemoModalWindow.h"

#include <string>

namespace {

const rgb_color kRed = {200, 30, 30, 255};
const rgb_color kBlue = {40, 80, 200, 255};
const rgb_color kPurple = {150, 50, 200, 255};
const rgb_color kUnlit = {50, 150, 25, 255};
const rgb_color kLit = {250, 210, 0, 255};
const rgb_color kBlack = {0, 0, 0, 255};

const BRect kRedRect(20, 20, 119, 69);
const BRect kHeldTextArea(20, 240, 350, 256);

}	// namespace

DemoView::DemoView(BRect frame)
	:
	BView(frame, "DemoView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fHeld{}
{
}

// Sixteen keys to a row, in cells 12 pixels wide at a pitch of 14. Key 39 is in column 7 of row 2,
// so its cell starts at (118, 148).
BRect DemoView::KeyCell(int32 key)
{
	float left = 20 + 14 * (key % 16);
	float top = 120 + 14 * (key / 16);
	return BRect(left, top, left + 11, top + 11);
}

// Used for both painting and hit testing, so the visible square and the clickable one stay the
// same.
BRect DemoView::ModalCorner()
{
	return BRect(360, 260, 399, 299);
}

void DemoView::AttachedToWindow()
{
	SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(new ClickPad(BRect(140, 20, 239, 69), "ClickPad", kBlue));
}

void DemoView::Draw(BRect)
{
	SetHighColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	FillRect(Bounds());
	SetHighColor(kRed);
	FillRect(kRedRect);
	SetHighColor(kPurple);
	FillRect(ModalCorner());
	SetFont(be_plain_font);
	SetHighColor(kBlack);
	DrawString("Layer demo: click the pad, hold keys", BPoint(20, 100));
	DrawKeys();
	DrawHeldText();
}

void DemoView::MouseDown(BPoint where)
{
	if (ModalCorner().Contains(where)) {
		DemoLog("open-modal");
		(new DemoModalWindow())->Show();
		return;
	}
	DemoLog("mouse-down %s %d %d", Name(), (int)where.x, (int)where.y);
}

// Draws straight away instead of waiting for Draw, so the window must be locked by the caller.
void DemoView::Poll()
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
		// The first key of each byte is its highest bit: key 39 is in byte 4 under the mask 0x80
		// >> 7, which is 0x01.
		fHeld[key] = (info.key_states[key / 8] & (0x80 >> (key % 8))) != 0;
		if (fHeld[key]) {
			char code[8];
			snprintf(code, sizeof(code), " 0x%02x", (unsigned)key);
			held += code;
		}
	}
	DemoLog("%s", held.c_str());
	DrawKeys();
	DrawHeldText();
}

void DemoView::DrawKeys()
{
	for (int32 key = 0; key < 128; key++) {
		SetHighColor(fHeld[key] ? kLit : kUnlit);
		FillRect(KeyCell(key));
	}
}

void DemoView::DrawHeldText()
{
	std::string text = "Held:";
	for (int32 key = 0; key < 128; key++) {
		if (fHeld[key])
			text += " " + std::to_string(key);
	}
	// The old line is painted over first, or a longer earlier text would show through behind the
	// new one.
	SetHighColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	FillRect(kHeldTextArea);
	SetFont(be_plain_font);
	SetHighColor(kBlack);
	DrawString(text.c_str(), BPoint(20, 252));
}
