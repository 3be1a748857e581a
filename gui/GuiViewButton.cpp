#include "gui/GuiViewButton.h"

#include <Button.h>
#include <Message.h>
#include <View.h>

BButton*
AddViewButton(
	BView* view, BRect frame, const char* label, uint32 code, BView* parent)
{
	// Navigable, so that Tab reaches the button and Space presses it.
	BButton* button =
		new BButton(frame, NULL, label, new BMessage(code), B_FOLLOW_ALL_SIDES,
			B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE | B_NAVIGABLE);
	(parent != NULL ? parent : view)->AddChild(button);
	// After AddChild, so that the control's default target (its window)
	// cannot replace this one.
	button->SetTarget(view);
	return button;
}
