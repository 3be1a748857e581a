// A coloured pad that reports the clicks it gets, in its own coordinates.
#ifndef _CLICK_PAD_H
#define _CLICK_PAD_H

#include <View.h>

class ClickPad : public BView {
public:
	ClickPad(BRect frame, const char* name, rgb_color color);

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

private:
	rgb_color fColor;
};

#endif
