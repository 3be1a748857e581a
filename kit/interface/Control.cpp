/*
 * Keeps a control's label, value and enabled state, and turns mouse and key input into a message.
 * MouseDown starts a press, MouseMoved follows whether the pointer is inside, and MouseUp ends the
 * press; a release inside, like Space, leads to Clicked, which sends the message through Invoke.
 */
#include "Control.h"

#include <Message.h>
#include <Window.h>

#include "ControlLook.h"

BControl::BControl(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags) :
	BView(frame, name, resizingMode, flags),
	BInvoker(message, NULL),
	fLabel(label != NULL ? label : ""),
	fValue(B_CONTROL_OFF),
	fEnabled(true),
	fTracking(false),
	fInside(false)
{
}

BControl::~BControl()
{
}

void
BControl::SetLabel(const char* label)
{
	fLabel = label != NULL ? label : "";
	Invalidate();
}

const char*
BControl::Label() const
{
	return fLabel.c_str();
}

void
BControl::SetValue(int32 value)
{
	if (value == fValue)
		return;
	fValue = value;
	Invalidate();
}

int32
BControl::Value() const
{
	return fValue;
}

void
BControl::SetEnabled(bool enabled)
{
	if (enabled == fEnabled)
		return;
	fEnabled = enabled;
	// Ends a press in progress, so that a release after disabling does not click.
	fTracking = false;
	Invalidate();
}

bool
BControl::IsEnabled() const
{
	return fEnabled;
}

status_t
BControl::Invoke(BMessage* message)
{
	BMessage copy;
	if (StampedCopy(message, this, &copy) != B_OK)
		return B_BAD_VALUE;
	// The value goes on the copy, so the control's own message does not gather another be:value
	// with each click.
	copy.AddInt32("be:value", fValue);
	return BInvoker::Invoke(&copy);
}

void
BControl::AttachedToWindow()
{
	BPrivate::ControlLook::AdoptParentColors(this);
	BLooper* looper;
	// A target set before attaching is kept, even when it is a looper without a handler.
	if (Target(&looper) == NULL && looper == NULL)
		SetTarget(Window());
}

void
BControl::MouseDown(BPoint)
{
	if (!fEnabled)
		return;
	fTracking = true;
	fInside = true;
	SetMouseEventMask(B_POINTER_EVENTS);
	Invalidate();
}

void
BControl::MouseMoved(BPoint where, uint32, const BMessage*)
{
	// Redraws when the pointer crosses the edge, not on each move.
	if (!fTracking || Bounds().Contains(where) == fInside)
		return;
	fInside = !fInside;
	Invalidate();
}

void
BControl::MouseUp(BPoint where)
{
	if (!fTracking)
		return;
	fTracking = false;
	Invalidate();
	if (Bounds().Contains(where))
		Clicked();
}

bool
BControl::IsPressed() const
{
	return fTracking && fInside;
}

void
BControl::Clicked()
{
	Invoke();
}

void
BControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (numBytes == 1 && bytes[0] == B_SPACE && fEnabled)
		Clicked();
	else
		BView::KeyDown(bytes, numBytes);
}

void
BControl::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	Invalidate();
}
