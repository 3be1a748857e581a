// The content view of a BAlert: the grey stripe on the left and the sign of
// the alert's type.
#ifndef _ALERT_VIEW_H
#define _ALERT_VIEW_H

#include <Alert.h>
#include <View.h>

namespace BPrivate {

class AlertView : public BView {
public:
	AlertView(BRect frame, alert_type type);

	// Where the text starts: right of the sign, or at the margin.
	static float TextLeft(alert_type type);
	// The height the sign needs.
	static float MinHeight(alert_type type);

	void Draw(BRect updateRect) override;

private:
	alert_type fType;
};

} // namespace BPrivate

#endif
