// BButton: a push button. Drawn pushed in while the mouse is down on it and
// the pointer inside; invoked once on release inside it.
#ifndef _BUTTON_H
#define _BUTTON_H

#include <Control.h>

class BButton : public BControl {
public:
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE | B_FULL_UPDATE_ON_RESIZE);
	virtual ~BButton();

	// The default button gets a heavier outline.
	virtual void MakeDefault(bool isDefault);
	bool IsDefault() const;

	void Draw(BRect updateRect) override;

private:
	bool fDefault;
};

#endif
