// BScrollBar: scrolls its target view. The arrows step, a click in the track
// pages, the thumb drags, and the mouse wheel over the bar steps (a target
// such as BListView hands its wheel messages to its bar).
#ifndef _SCROLL_BAR_H
#define _SCROLL_BAR_H

#include <View.h>

#define B_V_SCROLL_BAR_WIDTH 14.0f
#define B_H_SCROLL_BAR_HEIGHT 14.0f

class BScrollBar : public BView {
public:
	BScrollBar(BRect frame, const char* name, BView* target, float min,
		float max, orientation direction);
	virtual ~BScrollBar();

	// Clamped to the range and rounded to whole pixels; scrolls the target.
	void SetValue(float value);
	float Value() const;
	void SetRange(float min, float max);
	void GetRange(float* min, float* max) const;
	// The visible part of the target, 0 to 1: the thumb's share of the track.
	void SetProportion(float proportion);
	float Proportion() const;
	void SetSteps(float smallStep, float bigStep);
	void GetSteps(float* smallStep, float* bigStep) const;
	void SetTarget(BView* target);
	BView* Target() const;
	orientation Orientation() const;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(
		BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void MessageReceived(BMessage* message) override;

private:
	enum part {
		kNoPart,
		kLessArrow,
		kMoreArrow,
		kTrackBefore,
		kTrackAfter,
		kThumb
	};

	float Major(BPoint point) const;
	// A rectangle across the bar's inner width from `start` to `end` along
	// its length.
	BRect Span(float start, float end) const;
	BRect PartFrame(part which) const;
	float ArrowLength() const;
	float TrackStart() const;
	float TrackLength() const;
	float ThumbLength() const;
	float ThumbStart() const;
	part PartAt(BPoint where) const;
	bool IsScrollable() const;

	BView* fTarget;
	float fMin;
	float fMax;
	float fValue;
	float fProportion;
	float fSmallStep;
	float fBigStep;
	orientation fOrientation;
	part fPressed;
	float fGrabOffset;
};

#endif
