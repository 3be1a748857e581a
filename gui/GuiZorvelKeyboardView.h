// The "Keyboard" window's content view: the desktop's physical keyboard,
// each key labelled with what its normal table types (below) and its shift
// table (above), or its name where it types no character; where only the
// shift table types one (the keypad), the cursor function of the normal
// table, or the key's name, stands below it ("7" over "Home"); a key that holds
// a modifier role carries the role in a band at its foot; held keys are lit
// as in the key grid (the last combination stays lit after release); a
// click on a key opens its "Key Mapping" window.
#ifndef GUI_ZORVEL_KEYBOARD_VIEW_H
#define GUI_ZORVEL_KEYBOARD_VIEW_H

#include <InterfaceDefs.h>
#include <View.h>

#include "gui/GuiKeyboardLayout.h"
#include "model/keymap.h"

class ZorvelKeyboardView : public BView {
public:
	// The key size in pixels and the margin around the keyboard.
	static constexpr float kUnit = 32;
	static constexpr float kMargin = 10;

	ZorvelKeyboardView(
		BRect frame, const char* name, GuiKeyboardLayout::Form form);
	~ZorvelKeyboardView() override;

	// The frame a view of the form needs, from the origin.
	static BRect FrameFor(GuiKeyboardLayout::Form form);

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

	// Reads the held keys; when none is held the keys stay as they were.
	void KeyPressDetected();
	// Takes a fresh snapshot of the keymap and relabels every key.
	void KeymapChanged();

	// The key's rectangle; an invalid one for a code the keyboard lacks.
	BRect KeyFrame(int32 code) const;
	// What the key shows: "shift\nnormal", or its name.
	BString KeyLabel(const PhysicalKey& key) const;
	const GuiKeyboardLayout& Layout() const { return fLayout; }

private:
	BRect FrameOf(const PhysicalKey& key) const;
	void DrawKey(const PhysicalKey& key);
	void DrawText(const char* text, BRect frame, float size, alignment align,
		float baseline);

	GuiKeyboardLayout fLayout;
	BKeymap fKeymap;
	key_info fHeld;
};

#endif
