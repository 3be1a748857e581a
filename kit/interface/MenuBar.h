// BMenuBar: the menus' titles in a row across the top of a window. A click
// on a title opens its drop-down list, drawn inside the window over the
// other views; a click on an item there invokes it; a click elsewhere or
// Escape closes the list. From the keyboard (StartMenuBar), Up and Down
// walk a list's items, Left and Right the bar's titles, Enter invokes.
#ifndef _MENU_BAR_H
#define _MENU_BAR_H

#include <Menu.h>

namespace BPrivate {
class MenuPopup;
}

class BMenuBar : public BMenu {
public:
	BMenuBar(BRect frame, const char* name,
		uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
	virtual ~BMenuBar();

	// The title of item `index` in the bar's coordinates.
	BRect TitleFrame(int32 index) const;
	// The title under a point, -1 for none.
	int32 TitleAt(BPoint where) const;
	// The item whose list is open, -1 when none is.
	int32 OpenIndex() const;
	// Opens the list of item `index` (or invokes an item without one);
	// -1 closes the open list.
	void Open(int32 index);
	// Opens the list of item `index` from the keyboard, its first item
	// highlighted: the arrows then walk the items and the titles, Enter
	// invokes, Escape closes.
	void StartMenuBar(int32 index);

	// With resize-to-fit, spans the window's width.
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	// A press on a title may be dragged onto an item and released there.
	void MouseMoved(
		BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;

private:
	friend class BPrivate::MenuPopup;

	float TitleWidth(int32 index) const;
	BPoint ToPopup(BPoint where) const;
	void PopupClosed();
	void PopupGone();

	BPrivate::MenuPopup* fPopup;
	int32 fOpenIndex;
};

#endif
