// The key grid: 128 cells, one per raw key code, lit for the keys held at
// the last poll that found any, and the list of their codes.
#ifndef GUI_ZORVEL_DRAW_VIEW_H
#define GUI_ZORVEL_DRAW_VIEW_H

#include <String.h>
#include <View.h>

#include <array>

class BStringView;

class DrawView : public BView {
public:
	DrawView(BRect frame, const char* name);
	~DrawView() override;

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

	// Reads the held keys; when none is held the display stays as it was.
	void KeyPressDetected();
	// "18 - 0x12; 75 - 0x4B"; empty when no flag is set.
	BString HexValueKeysPressed();
	void HighlightAllKeysPressed();
	void HighlightKeyPressed(int key);
	// Sets the flags from the 16 key_states bytes: the most significant bit
	// of byte j is key 8·j.
	void IndicizeKeysPressed(const unsigned char* keyStates);
	// Paints every cell unlit.
	void DrawKeys();

private:
	// One cell, lit or unlit as its flag says.
	void PaintKey(int key);

	std::array<BRect, 128> fKeyRect;
	std::array<uint8, 128> fKeyPressed;
	BStringView* fLabel1;
	BStringView* fLabel2;
	BStringView* fLabel3;
};

#endif
