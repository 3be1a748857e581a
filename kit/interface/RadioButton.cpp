/*
 * Keeps sibling controls exclusive without a group object: the group is whatever radio buttons the
 * parent view, or the window for a top-level button, holds when a value is set. Turning one on
 * first clears the others, then stores its own value. Clicks and arrow keys both end in Clicked(),
 * which sets the value and then sends the message.
 */
#include "RadioButton.h"

#include <Window.h>

#include <cmath>

#include "ControlLook.h"

namespace {

// The round box's side and the gap between it and the label.
const float kBoxSize = 12;
const float kLabelGap = 5;

} // namespace

BRadioButton::BRadioButton(BRect frame, const char* name, const char* label,
	BMessage* message, uint32 resizingMode, uint32 flags) :
	BControl(frame, name, label, message, resizingMode, flags)
{
}

BRadioButton::~BRadioButton()
{
}

void
BRadioButton::SetValue(int32 value)
{
	// Turning a button off leaves the others alone, so a group may have none on.
	if (value != B_CONTROL_OFF)
		TurnOffSiblings();
	// Other non-zero values are stored as B_CONTROL_ON, which Draw() compares with.
	BControl::SetValue(value != B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
}

void
BRadioButton::Clicked()
{
	// The value comes first, so that whoever gets the message finds the group already switched.
	SetValue(B_CONTROL_ON);
	Invoke();
}

void
BRadioButton::KeyDown(const char* bytes, int32 numBytes)
{
	int32 step = 0;
	if (numBytes == 1 && (bytes[0] == B_UP_ARROW || bytes[0] == B_LEFT_ARROW))
		step = -1;
	else if (numBytes == 1
		&& (bytes[0] == B_DOWN_ARROW || bytes[0] == B_RIGHT_ARROW))
		step = 1;
	BRadioButton* next = step != 0 ? EnabledSibling(step) : NULL;
	// Other keys, and arrows with no enabled button to go to, are left to the base class.
	if (next == NULL) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	next->MakeFocus();
	next->Clicked();
}

// The next enabled radio button of the group in the direction of `step`,
// round at either end; NULL when there is no other.
BRadioButton*
BRadioButton::EnabledSibling(int32 step) const
{
	BView* parent = Parent();
	if (parent == NULL)
		return NULL;
	const int32 count = parent->CountChildren();
	int32 index = 0;
	while (index < count && parent->ChildAt(index) != this)
		index++;
	// Starts at 1 and stops before `count`, so each other child is tried once and this one never.
	// Adding `count` keeps the index positive: with 4 children, index 0 and step -1, -1 % 4 is -1,
	// which becomes 3, the last child.
	for (int32 i = 1; i < count; i++) {
		BRadioButton* radio = dynamic_cast<BRadioButton*>(
			parent->ChildAt(((index + step * i) % count + count) % count));
		if (radio != NULL && radio->IsEnabled())
			return radio;
	}
	return NULL;
}

void
BRadioButton::TurnOffSiblings()
{
	BView* parent = Parent();
	BWindow* window = Window();
	if (parent == NULL && window == NULL)
		return;
	int32 count =
		parent != NULL ? parent->CountChildren() : window->CountChildren();
	for (int32 i = 0; i < count; i++) {
		BView* sibling =
			parent != NULL ? parent->ChildAt(i) : window->ChildAt(i);
		BRadioButton* radio = dynamic_cast<BRadioButton*>(sibling);
		if (radio != NULL && radio != this)
			radio->BControl::SetValue(B_CONTROL_OFF);
	}
}

void
BRadioButton::Draw(BRect)
{
	using namespace BPrivate::ControlLook;
	BRect bounds = Bounds();
	// Height() is one less than the rows covered. At a height of 19, 20 rows less 12 leave 8, so
	// the box starts 4 down.
	float top = bounds.top + std::floor((bounds.Height() + 1 - kBoxSize) / 2);
	BRect box(bounds.left + 1, top, bounds.left + kBoxSize, top + kBoxSize - 1);
	DrawRadioBox(this, box, Value() == B_CONTROL_ON, IsPressed(), IsEnabled());
	BRect text(
		box.right + 1 + kLabelGap, bounds.top, bounds.right, bounds.bottom);
	DrawLabel(this, Label(), text, B_ALIGN_LEFT,
		IsEnabled() ? TextColor() : DisabledTextColor(), ViewColor());
	if (IsFocus())
		DrawFocusUnderline(this, Label(), text, B_ALIGN_LEFT);
}
