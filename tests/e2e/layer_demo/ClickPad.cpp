#include "ClickPad.h"

#include "DemoLog.h"

#include <Message.h>
#include <Window.h>

ClickPad::ClickPad(BRect frame, const char* name, rgb_color color) :
	BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
	fColor(color)
{
}

void
ClickPad::Draw(BRect)
{
	SetHighColor(fColor);
	FillRect(Bounds());
}

void
ClickPad::MouseDown(BPoint where)
{
	int32 buttons = 0;
	Window()->CurrentMessage()->FindInt32("buttons", &buttons);
	DemoLog("mouse-down %s %d %d buttons=%d", Name(), (int)where.x,
		(int)where.y, (int)buttons);
	// The pad darkens with each click, so a screenshot shows it was hit.
	fColor.red /= 2;
	fColor.green /= 2;
	fColor.blue /= 2;
	Invalidate();
}
