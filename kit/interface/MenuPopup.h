// The drop-down list of a menu bar's open menu: while open, the last view of
// the window's view tree, so it is drawn over the other views and hit first.
// It holds the mouse between clicks, so the next click goes to it wherever
// it lands, and it takes the keyboard: Escape, the arrows and Enter. Closing takes it out of
// the window again; the bar owns it while it is out.
#ifndef _MENU_POPUP_H
#define _MENU_POPUP_H

#include <View.h>

class BMenu;
class BMenuBar;

namespace BPrivate {

class MenuPopup : public BView {
public:
	explicit MenuPopup(BMenuBar* bar);
	virtual ~MenuPopup();

	// Shows `menu`'s items with the list's top left corner at `where`
	// (window coordinates), kept inside the window; the bar has added the
	// list to the window.
	void Open(BMenu* menu, BPoint where);
	void Close();
	bool IsOpen() const;
	// Takes the mouse until the next click ends.
	void HoldMouse();
	// The bar is going away.
	void ForgetBar();
	// Highlights the next enabled item in `step`'s direction, wrapping.
	void HighlightNext(int32 step);

	// The item under a point in the list's coordinates, -1 for none.
	int32 ItemAt(BPoint where) const;
	BRect ItemFrame(int32 index) const;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(
		BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;

private:
	float ItemHeight(int32 index) const;
	void OpenNeighbour(int32 step);
	void InvokeHighlighted();
	void Highlight(int32 index);
	// A click outside the list: another title of the bar opens its list,
	// anything else closes.
	void ClickedOutside(BPoint where);

	BMenuBar* fBar;
	BMenu* fMenu;
	int32 fHighlighted;
	int32 fPressed;
};

} // namespace BPrivate

#endif
