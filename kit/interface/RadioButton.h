// BRadioButton: one of a set of exclusive choices. The radio buttons with
// the same parent exclude each other: turning one on (by a click or by
// SetValue) turns the others off. A click, or Space while it has the focus,
// also invokes it; SetValue does not.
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

protected:
	void Clicked() override;

private:
	void TurnOffSiblings();
};

#endif
