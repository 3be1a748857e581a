/*
 * Paints an alert's stripe and sign, and gives BAlert the figures that keep its text clear of
 * them. Text offset and least height derive from the same rectangle that Draw uses, so they follow
 * when the sign is moved.
 */
#include "AlertView.h"

#include "ControlLook.h"

namespace BPrivate {

namespace {

const float kStripeWidth = 30;
const BRect kSign(10, 10, 41, 41);
const float kMargin = 10;

struct Sign {
	rgb_color color;
	const char* mark;
};

Sign
SignOf(alert_type type)
{
	switch (type) {
		case B_IDEA_ALERT:
			return Sign{make_color(40, 150, 60), "?"};
		case B_WARNING_ALERT:
			return Sign{make_color(230, 170, 0), "!"};
		case B_STOP_ALERT:
			return Sign{make_color(200, 30, 30), "!"};
		default:
			return Sign{make_color(30, 90, 190), "i"};
	}
}

} // namespace

AlertView::AlertView(BRect frame, alert_type type) :
	BView(frame, "AlertView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW),
	fType(type)
{
	SetViewColor(ControlLook::PanelColor());
}

float
AlertView::TextLeft(alert_type type)
{
	// Edges are inclusive: the sign ends at x 41, so the text starts at 41 + 1 + 10 = 52.
	return type == B_EMPTY_ALERT ? kMargin : kSign.right + 1 + kMargin;
}

float
AlertView::MinHeight(alert_type type)
{
	return type == B_EMPTY_ALERT ? 0 : kSign.bottom + 1 + kMargin;
}

void
AlertView::Draw(BRect)
{
	if (fType == B_EMPTY_ALERT)
		return;
	BRect bounds = Bounds();
	// The sign overlaps the stripe's right edge, so the stripe goes first.
	ControlLook::DrawAlertStripe(this,
		BRect(bounds.left, bounds.top, bounds.left + kStripeWidth - 1,
			bounds.bottom));
	Sign sign = SignOf(fType);
	ControlLook::DrawAlertSign(this, kSign, sign.color, sign.mark);
}

} // namespace BPrivate
