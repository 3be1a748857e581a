// The push buttons of the secondary windows: each carries a fresh message
// with its code and no fields, and is targeted at the window's content view,
// which hands the code on to the window's MessageReceived.
#ifndef GUI_VIEW_BUTTON_H
#define GUI_VIEW_BUTTON_H

#include <Rect.h>
#include <SupportDefs.h>

class BButton;
class BView;

// Adds an unnamed button that follows all sides, with the flags will-draw,
// full-update-on-resize and navigable, as a child of `parent` (`view` when
// NULL) and targets it at `view`.
BButton* AddViewButton(BView* view, BRect frame, const char* label, uint32 code,
	BView* parent = NULL);

#endif
