// The demo's main view: painted rectangles and text, a pad that takes
// clicks, a grid of the 128 raw key codes lit for the keys held at the last
// poll, and a corner that opens the modal window.
#ifndef _DEMO_VIEW_H
#define _DEMO_VIEW_H

#include <View.h>

class DemoView : public BView {
public:
	explicit DemoView(BRect frame);

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

	// Asks which keys are held; when any is, lights them and says which.
	void Poll();

	static BRect KeyCell(int32 key);
	static BRect ModalCorner();

private:
	void DrawKeys();
	void DrawHeldText();

	bool fHeld[128];
};

#endif
