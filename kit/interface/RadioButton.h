// BRadioButton: one of a set of exclusive choices. The radio buttons with
// the same parent exclude each other: turning one on (by a click or by
// SetValue) turns the others off. A click, or Space while it has the focus,
// also invokes it; SetValue does not. With the focus, the arrow keys move
// it to the next (down, right) or previous (up, left) enabled button of the
// group, round at either end, and click that one.
#ifndef _RADIO_BUTTON_H
#define _RADIO_BUTTON_H

#include <Control.h>

class BRadioButton : public BControl {
public:
	BRadioButton(BRect frame, const char* name, const char* label,
		BMessage* message, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	virtual ~BRadioButton();

	void SetValue(int32 value) override;
	void Draw(BRect updateRect) override;
	void KeyDown(const char* bytes, int32 numBytes) override;

protected:
	void Clicked() override;

private:
	BRadioButton* EnabledSibling(int32 step) const;
	void TurnOffSiblings();
};

#endif
