/*
 * Turns clicks, thumb drags and wheel messages into a value between fMin and fMax and scrolls the
 * target to it. These inputs all end in SetValue(), which rounds, clamps and passes on a changed
 * value. Geometry is worked out afresh from the bounds along one axis: Major() reads a point's
 * coordinate on it and Span() turns a stretch of it into a rectangle, so both orientations share
 * the code. fPressed remembers the part from press to release.
 */
#include "ScrollBar.h"

#include <Message.h>

#include "ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

const float kMinThumbLength = 14;
// Wheel steps scroll this many small steps.
const float kWheelSteps = 3;

} // namespace

BScrollBar::BScrollBar(BRect frame, const char* name, BView* target, float min,
	float max, orientation direction) :
	BView(frame, name,
		direction == B_VERTICAL ? B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM
								: B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM,
		B_WILL_DRAW | B_FRAME_EVENTS),
	fTarget(target),
	fMin(min),
	fMax(std::max(min, max)),
	fValue(min),
	fProportion(0),
	fSmallStep(1),
	fBigStep(10),
	fOrientation(direction),
	fPressed(kNoPart),
	fGrabOffset(0)
{
	SetViewColor(BPrivate::ControlLook::PanelColor());
}

BScrollBar::~BScrollBar()
{
}

void
BScrollBar::SetValue(float value)
{
	// Clamping comes after rounding, so the result stays in a range whose ends are not whole: with
	// a maximum of 10.4, 10.6 becomes 11 and then 10.4.
	value = std::clamp(std::round(value), fMin, fMax);
	if (value == fValue)
		return;
	// Stored before ScrollTo(), so that a call back from the target with the same value would end
	// at the check above.
	fValue = value;
	if (fTarget != NULL) {
		BRect bounds = fTarget->Bounds();
		if (fOrientation == B_VERTICAL)
			fTarget->ScrollTo(bounds.left, value);
		else
			fTarget->ScrollTo(value, bounds.top);
	}
	Invalidate();
}

float
BScrollBar::Value() const
{
	return fValue;
}

void
BScrollBar::SetRange(float min, float max)
{
	fMin = min;
	// A maximum below the minimum collapses the range to the minimum; std::clamp() needs its
	// bounds in order.
	fMax = std::max(min, max);
	SetValue(fValue);
	// The thumb can move or change even when the value does not, and SetValue() redraws only for a
	// new value.
	Invalidate();
}

void
BScrollBar::GetRange(float* min, float* max) const
{
	*min = fMin;
	*max = fMax;
}

void
BScrollBar::SetProportion(float proportion)
{
	fProportion = std::clamp(proportion, 0.0f, 1.0f);
	Invalidate();
}

float
BScrollBar::Proportion() const
{
	return fProportion;
}

void
BScrollBar::SetSteps(float smallStep, float bigStep)
{
	fSmallStep = smallStep;
	fBigStep = bigStep;
}

void
BScrollBar::GetSteps(float* smallStep, float* bigStep) const
{
	*smallStep = fSmallStep;
	*bigStep = fBigStep;
}

void
BScrollBar::SetTarget(BView* target)
{
	fTarget = target;
}

BView*
BScrollBar::Target() const
{
	return fTarget;
}

orientation
BScrollBar::Orientation() const
{
	return fOrientation;
}

float
BScrollBar::Major(BPoint point) const
{
	return fOrientation == B_VERTICAL ? point.y : point.x;
}

BRect
BScrollBar::Span(float start, float end) const
{
	BRect inner = Bounds().InsetByCopy(1, 1);
	if (fOrientation == B_VERTICAL)
		return BRect(inner.left, start, inner.right, end);
	return BRect(start, inner.top, end, inner.bottom);
}

// The arrows are square.
float
BScrollBar::ArrowLength() const
{
	BRect bounds = Bounds();
	// A width of 14 covers 15 pixels; less the outline on both sides, 13 remain.
	return (fOrientation == B_VERTICAL ? bounds.Width() : bounds.Height()) - 1;
}

float
BScrollBar::TrackStart() const
{
	return Major(Bounds().LeftTop()) + 1 + ArrowLength();
}

float
BScrollBar::TrackLength() const
{
	BRect bounds = Bounds();
	float length =
		fOrientation == B_VERTICAL ? bounds.Height() : bounds.Width();
	// With a height of 100 and arrows of 13, the track has 100 - 1 - 26 = 73 pixels, from 14 to
	// 86. A bar too short for its arrows gets a track of 0.
	return std::max(0.0f, length - 1 - 2 * ArrowLength());
}

float
BScrollBar::ThumbLength() const
{
	float track = TrackLength();
	// On a track of 73, a proportion of 0.5 gives 36, while 0.1 gives 7 and is raised to 14. A
	// track shorter than the minimum is filled whole.
	return std::min(
		track, std::max(kMinThumbLength, std::floor(track * fProportion)));
}

float
BScrollBar::ThumbStart() const
{
	float room = TrackLength() - ThumbLength();
	// An empty range would divide by zero, so the thumb rests at the start. For a value of 50 in 0
	// to 200 and 37 pixels of room, the thumb starts round(9.25) = 9 pixels into the track.
	float share = fMax > fMin ? (fValue - fMin) / (fMax - fMin) : 0;
	return TrackStart() + std::round(room * share);
}

BRect
BScrollBar::PartFrame(part which) const
{
	float start = Major(Bounds().LeftTop()) + 1;
	float end = Major(Bounds().RightBottom()) - 1;
	float arrow = ArrowLength();
	switch (which) {
		case kLessArrow:
			return Span(start, start + arrow - 1);
		case kMoreArrow:
			return Span(end - arrow + 1, end);
		case kTrackBefore:
			// With the thumb at the start of the track this ends one pixel before it begins, so it
			// contains no point.
			return Span(TrackStart(), ThumbStart() - 1);
		case kTrackAfter:
			return Span(
				ThumbStart() + ThumbLength(), TrackStart() + TrackLength() - 1);
		case kThumb:
			return Span(ThumbStart(), ThumbStart() + ThumbLength() - 1);
		default:
			return BRect();
	}
}

bool
BScrollBar::IsScrollable() const
{
	return fMax > fMin;
}

BScrollBar::part
BScrollBar::PartAt(BPoint where) const
{
	// The first match wins, which settles the overlap of parts in a very short bar: arrows go
	// before the thumb and the track.
	for (part which :
		{kLessArrow, kMoreArrow, kThumb, kTrackBefore, kTrackAfter}) {
		if (PartFrame(which).Contains(where))
			return which;
	}
	return kNoPart;
}

void
BScrollBar::Draw(BRect)
{
	using namespace BPrivate::ControlLook;
	SetHighColor(DarkShadowColor());
	StrokeRect(Bounds());
	bool vertical = fOrientation == B_VERTICAL;
	bool enabled = IsScrollable();
	DrawScrollArrow(this, PartFrame(kLessArrow),
		vertical ? kArrowUp : kArrowLeft, fPressed == kLessArrow, enabled);
	DrawScrollArrow(this, PartFrame(kMoreArrow),
		vertical ? kArrowDown : kArrowRight, fPressed == kMoreArrow, enabled);
	DrawScrollTrack(this, Span(TrackStart(), TrackStart() + TrackLength() - 1));
	if (enabled)
		DrawScrollThumb(this, PartFrame(kThumb), fOrientation);
}

void
BScrollBar::MouseDown(BPoint where)
{
	// A bar with nothing to scroll leaves through the default case, without taking the mouse.
	fPressed = IsScrollable() ? PartAt(where) : kNoPart;
	switch (fPressed) {
		case kLessArrow:
			SetValue(fValue - fSmallStep);
			break;
		case kMoreArrow:
			SetValue(fValue + fSmallStep);
			break;
		case kTrackBefore:
			SetValue(fValue - fBigStep);
			break;
		case kTrackAfter:
			SetValue(fValue + fBigStep);
			break;
		case kThumb:
			// Remembers where along the thumb it was gripped, so that it does not jump to the
			// pointer on the first move.
			fGrabOffset = Major(where) - ThumbStart();
			break;
		default:
			return;
	}
	// A drag that leaves the bar still sends its moves and its release here.
	SetMouseEventMask(B_POINTER_EVENTS);
	Invalidate();
}

void
BScrollBar::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (fPressed != kThumb)
		return;
	float room = TrackLength() - ThumbLength();
	// A thumb that fills the track has nowhere to go, and room is the divisor below.
	if (room <= 0)
		return;
	// The reverse of ThumbStart(): a thumb 10 pixels into 37 of room, over a range of 0 to 200,
	// gives 54.05, which SetValue() rounds to 54. Dragging past an end is clamped there too.
	float offset = Major(where) - fGrabOffset - TrackStart();
	SetValue(fMin + offset / room * (fMax - fMin));
}

void
BScrollBar::MouseUp(BPoint)
{
	fPressed = kNoPart;
	Invalidate();
}

void
BScrollBar::MessageReceived(BMessage* message)
{
	float delta;
	const char* field =
		fOrientation == B_VERTICAL ? "be:wheel_delta_y" : "be:wheel_delta_x";
	if (message->what == B_MOUSE_WHEEL_CHANGED
		&& message->FindFloat(field, &delta) == B_OK) {
		// A delta of 1 with a small step of 1 moves the value by 3.
		SetValue(fValue + delta * fSmallStep * kWheelSteps);
		return;
	}
	BView::MessageReceived(message);
}
