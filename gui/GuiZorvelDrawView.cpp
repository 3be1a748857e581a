/*
 * Shows the raw key codes as a 16 by 8 grid and lists the held ones as text. KeyPressDetected
 * turns a poll into one flag per key, rewrites the list and repaints just the cells whose flag
 * changed, while Draw rebuilds the whole grid from the same flags. A click goes the other way,
 * from a point to a key code, and opens that key's details.
 */
#include "gui/GuiZorvelDrawView.h"

#include <InterfaceDefs.h>
#include <StringView.h>

#include "gui/GuiHeldKeys.h"
#include "gui/GuiZorvelInfoWindow.h"
#include "model/hex.h"

#include <algorithm>

namespace {

const rgb_color kUnlit = {50, 150, 25, 255};

BRect
CellOf(int key)
{
	// Key 18 is in column 2 of row 1: left 53, top 34, right 68, bottom 49. The step of 19 leaves
	// a gap between cells.
	float left = 15 + 19 * (key % 16);
	float top = 15 + 19 * (key / 16);
	return BRect(left, top, left + 15, top + 15);
}

BStringView*
NewLine(BRect frame, const char* name, const char* text)
{
	return new BStringView(frame, name, text, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_NAVIGABLE);
}

} // namespace

DrawView::DrawView(BRect frame, const char* name) :
	BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fLabel1(NULL),
	fLabel2(NULL),
	fLabel3(NULL)
{
	for (int key = 0; key < 128; key++)
		fKeyRect[key] = CellOf(key);
	fKeyPressed.fill(0);
}

DrawView::~DrawView()
{
}

void
DrawView::AttachedToWindow()
{
	// The labels exist only from here on, so KeyPressDetected, which writes to the second one,
	// must not find a held key before the view is attached.
	fLabel1 =
		NewLine(BRect(10, 180, 340, 190), "lbl1", "Key(s) pressed hex value :");
	AddChild(fLabel1);
	fLabel2 = NewLine(BRect(10, 200, 340, 210), "lbl2", "No key(s) pressed");
	// However many keys are held, the list keeps its font and runs on past
	// the edge, where this view clips it.
	fLabel2->SetNarrowsToFit(false);
	AddChild(fLabel2);
	fLabel3 = NewLine(BRect(10, 220, 340, 230), "lbl3",
		"Click over a key to see the keymap info");
	AddChild(fLabel3);
}

void
DrawView::Draw(BRect)
{
	// The held cells are painted over the unlit ones, so this order matters.
	DrawKeys();
	HighlightAllKeysPressed();
}

void
DrawView::MouseDown(BPoint where)
{
	for (int key = 0; key < 128; key++) {
		// A click in a gap between cells matches no key and opens nothing.
		if (fKeyRect[key].Contains(where)) {
			// Shows itself; the window list owns it.
			new ZorvelInfoWindow(BRect(150, 250, 610, 585), key);
			return;
		}
	}
}

void
DrawView::KeyPressDetected()
{
	key_info info;
	if (!ReadHeldKeys(&info))
		return;

	// Copied before the flags are overwritten, as the loop below needs both states to find the
	// changed keys.
	const std::array<uint8, 128> before = fKeyPressed;
	IndicizeKeysPressed(info.key_states);
	fLabel2->SetText(HexValueKeysPressed().String());
	// The other cells already show what they would be painted with.
	for (int key = 0; key < 128; key++) {
		if (fKeyPressed[key] != before[key])
			PaintKey(key);
	}
}

BString
DrawView::HexValueKeysPressed()
{
	BString text;
	for (int key = 0; key < 128; key++) {
		if (!fKeyPressed[key])
			continue;
		// Puts the separator before every entry but the first, so none trails at the end.
		if (text.Length() > 0)
			text << "; ";
		Hex hex;
		hex.Set(static_cast<unsigned char>(key));
		text << key << " - 0x" << hex.GetString();
	}
	return text;
}

void
DrawView::HighlightAllKeysPressed()
{
	for (int key = 0; key < 128; key++) {
		if (fKeyPressed[key])
			HighlightKeyPressed(key);
	}
}

void
DrawView::HighlightKeyPressed(int key)
{
	SetHighColor(kHeldKeyColor);
	FillRect(fKeyRect[key], B_SOLID_HIGH);
}

void
DrawView::PaintKey(int key)
{
	if (fKeyPressed[key]) {
		HighlightKeyPressed(key);
		return;
	}
	SetHighColor(kUnlit);
	FillRect(fKeyRect[key], B_SOLID_HIGH);
}

void
DrawView::IndicizeKeysPressed(const unsigned char* keyStates)
{
	// Each flag is rewritten, so a key released since the last poll is cleared as well.
	for (int key = 0; key < 128; key++)
		fKeyPressed[key] = IsKeyHeld(keyStates, key);
}

void
DrawView::DrawKeys()
{
	SetHighColor(kUnlit);
	for (const BRect& cell : fKeyRect)
		FillRect(cell, B_SOLID_HIGH);
}
