// BListView: a column of BListItems, one of them selected (single
// selection). A click selects a row; the selected row is drawn highlighted;
// a double click on the selected row sends the invocation message. A click
// also gives it the focus; then the keys move the selection and scroll it
// into view: the up and down arrows by a row, Page Up and Page Down by the
// rows in view, Home and End to the first and the last, a letter or digit
// to the next row whose text starts with it. Inside a BScrollView the list keeps its scroll
// bar's range in step with its rows, the mouse wheel over it scrolls it, and
// the scroll view's border shows the list's focus.
//
// The list owns its items and deletes them with itself.
#ifndef _LIST_VIEW_H
#define _LIST_VIEW_H

#include <Invoker.h>
#include <View.h>

#include <vector>

class BListItem;
class BScrollBar;
class BScrollView;

enum list_view_type {
	B_SINGLE_SELECTION_LIST = 0,
	B_MULTIPLE_SELECTION_LIST = 1
};

class BListView : public BView, public BInvoker {
public:
	BListView(BRect frame, const char* name,
		list_view_type type = B_SINGLE_SELECTION_LIST,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
	virtual ~BListView();

	bool AddItem(BListItem* item);
	bool AddItem(BListItem* item, int32 index);
	// Deletes every item.
	void MakeEmpty();
	int32 CountItems() const;
	BListItem* ItemAt(int32 index) const;
	// The index-th selected row, -1 when there is none.
	int32 CurrentSelection(int32 index = 0) const;
	void Select(int32 index, bool extend = false);
	void DeselectAll();
	// Scrolls so that the selected row is in view.
	void ScrollToSelection();
	// The row's rectangle in the view's coordinates.
	BRect ItemFrame(int32 index) const;
	// The row under a point in the view's coordinates, -1 below the last.
	int32 IndexOf(BPoint point) const;
	// Takes ownership; sent when the selection changes.
	void SetSelectionMessage(BMessage* message);
	// Takes ownership; sent on a double click on the selected row.
	void SetInvocationMessage(BMessage* message);
	list_view_type ListType() const;

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;
	void FrameResized(float width, float height) override;
	// B_MOUSE_WHEEL_CHANGED goes to the scroll bar.
	void MessageReceived(BMessage* message) override;

private:
	// The row a key selects; -1 when the key is not the list's.
	int32 RowForKey(char key) const;
	int32 RowsInView() const;
	int32 RowStartingWith(char key) const;
	BScrollView* EnclosingScrollView() const;
	BScrollBar* VerticalScrollBar() const;
	void FixupScrollBar();
	void ScrollToRow(float top);
	void InvalidateItem(int32 index);
	float DataHeight() const;

	list_view_type fType;
	std::vector<BListItem*> fItems;
	BMessage* fSelectionMessage;
};

#endif
