// BButton: a push button. Drawn pushed in while the mouse is down on it and
// the pointer inside; invoked once on release inside it, and by Space or
// Enter while it has the focus. The window's default button (Enter presses
// it) is drawn with a heavier outline; the focus mark underlines the label.
#ifndef _BUTTON_H
#define _BUTTON_H

#include <Control.h>

class BButton : public BControl {
public:
	BButton(BRect frame, const char* name, const char* label, BMessage* message,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE | B_FULL_UPDATE_ON_RESIZE);
	virtual ~BButton();

	// Makes it the window's default button, or no longer.
	virtual void MakeDefault(bool isDefault);
	bool IsDefault() const;

	// A button made default before it joined the window becomes its
	// default button now.
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void KeyDown(const char* bytes, int32 numBytes) override;

private:
	bool fDefault;
};

#endif
