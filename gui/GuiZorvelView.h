// The main window's content view: the "Keyboard Layout" box around the key
// grid.
#ifndef GUI_ZORVEL_VIEW_H
#define GUI_ZORVEL_VIEW_H

#include <View.h>

class ZorvelView : public BView {
public:
	ZorvelView(BRect frame, const char* name);
	~ZorvelView() override;

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
};

#endif
