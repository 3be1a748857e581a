/*
 * Keeps a vector of owned rows and derives all geometry from their heights, adding them up from
 * the top whenever a frame or a hit is needed. Mouse and keyboard input both end in Select, which
 * moves the selected flag between items, repaints the rows and sends the selection message.
 * Changes of the rows or of the view's size go through FixupScrollBar, and scrolling goes through
 * ScrollToRow, so that an enclosing scroll view's bar and the list agree.
 */
#include "ListView.h"

#include <ListItem.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringItem.h>
#include <Window.h>

#include "ControlLook.h"

#include <algorithm>
#include <cctype>

BListView::BListView(BRect frame, const char* name, list_view_type type,
	uint32 resizingMode, uint32 flags) :
	BView(frame, name, resizingMode, flags),
	fType(type),
	fSelectionMessage(NULL)
{
	SetViewColor(BPrivate::ControlLook::ListBackgroundColor());
	SetLowColor(ViewColor());
}

BListView::~BListView()
{
	for (BListItem* item : fItems)
		delete item;
	delete fSelectionMessage;
}

bool
BListView::AddItem(BListItem* item)
{
	return AddItem(item, CountItems());
}

bool
BListView::AddItem(BListItem* item, int32 index)
{
	if (item == NULL || index < 0 || index > CountItems())
		return false;
	// The item measures itself with the list's font before it goes in, because FixupScrollBar adds
	// up the row heights.
	BFont font;
	GetFont(&font);
	item->Update(this, &font);
	fItems.insert(fItems.begin() + index, item);
	FixupScrollBar();
	Invalidate();
	return true;
}

void
BListView::MakeEmpty()
{
	for (BListItem* item : fItems)
		delete item;
	// The vector has to be empty before FixupScrollBar runs, or that would read the heights of
	// deleted items. No selection message is sent.
	fItems.clear();
	ScrollToRow(0);
	FixupScrollBar();
	Invalidate();
}

int32
BListView::CountItems() const
{
	return (int32)fItems.size();
}

BListItem*
BListView::ItemAt(int32 index) const
{
	return index >= 0 && index < CountItems() ? fItems[index] : NULL;
}

int32
BListView::CurrentSelection(int32 index) const
{
	for (int32 i = 0; i < CountItems(); i++) {
		// The count goes down only on selected rows, since && stops early: with rows 1 and 4
		// selected, index 1 passes row 1 and returns 4.
		if (fItems[i]->IsSelected() && index-- == 0)
			return i;
	}
	return -1;
}

void
BListView::Select(int32 index, bool extend)
{
	BListItem* item = ItemAt(index);
	if (item == NULL)
		return;
	// Selecting the only selected row again repaints it but sends no message.
	bool changed = !item->IsSelected();
	// A single selection list ignores extend, so the other rows are cleared there in either case.
	if (!extend || fType == B_SINGLE_SELECTION_LIST) {
		for (int32 i = 0; i < CountItems(); i++) {
			if (i != index && fItems[i]->IsSelected()) {
				fItems[i]->Deselect();
				InvalidateItem(i);
				changed = true;
			}
		}
	}
	item->Select();
	InvalidateItem(index);
	if (changed && fSelectionMessage != NULL)
		Invoke(fSelectionMessage);
}

void
BListView::DeselectAll()
{
	for (int32 i = 0; i < CountItems(); i++) {
		if (fItems[i]->IsSelected()) {
			fItems[i]->Deselect();
			InvalidateItem(i);
		}
	}
}

void
BListView::ScrollToSelection()
{
	int32 selection = CurrentSelection();
	if (selection < 0)
		return;
	BRect frame = ItemFrame(selection);
	BRect bounds = Bounds();
	// Scrolls no further than needed. With 0 to 59 in view, a row at 100 to 119 gives 119 - 59 =
	// 60, which puts it at the bottom edge.
	if (frame.top < bounds.top)
		ScrollToRow(frame.top);
	else if (frame.bottom > bounds.bottom)
		ScrollToRow(frame.bottom - bounds.Height());
}

BRect
BListView::ItemFrame(int32 index) const
{
	if (ItemAt(index) == NULL)
		return BRect();
	float top = 0;
	for (int32 i = 0; i < index; i++)
		top += fItems[i]->Height();
	BRect bounds = Bounds();
	// Rectangles include their last pixel, hence the - 1: two rows of 20 take 0 to 19 and 20 to
	// 39.
	return BRect(
		bounds.left, top, bounds.right, top + fItems[index]->Height() - 1);
}

int32
BListView::IndexOf(BPoint point) const
{
	float top = 0;
	for (int32 i = 0; i < CountItems(); i++) {
		float bottom = top + fItems[i]->Height();
		// The lower bound is exclusive, so a fractional y of 19.5 still hits the first row of 20
		// although its frame ends at 19.
		if (point.y >= top && point.y < bottom)
			return i;
		top = bottom;
	}
	return -1;
}

void
BListView::SetSelectionMessage(BMessage* message)
{
	// Setting the same message again must not delete it, as it is kept.
	if (message != fSelectionMessage)
		delete fSelectionMessage;
	fSelectionMessage = message;
}

void
BListView::SetInvocationMessage(BMessage* message)
{
	SetMessage(message);
}

list_view_type
BListView::ListType() const
{
	return fType;
}

void
BListView::AttachedToWindow()
{
	BLooper* looper;
	// A handler or looper set before attaching is kept; the window is only the default.
	if (Target(&looper) == NULL && looper == NULL)
		SetTarget(Window());
	FixupScrollBar();
}

void
BListView::Draw(BRect updateRect)
{
	for (int32 i = 0; i < CountItems(); i++) {
		BRect frame = ItemFrame(i);
		if (frame.Intersects(updateRect))
			fItems[i]->DrawItem(this, frame, true);
	}
}

void
BListView::MouseDown(BPoint where)
{
	MakeFocus();
	int32 index = IndexOf(where);
	if (index < 0)
		return;
	int32 clicks = 1;
	if (Window() != NULL && Window()->CurrentMessage() != NULL)
		Window()->CurrentMessage()->FindInt32("clicks", &clicks);
	// The first click of a pair selects the row, so the second finds it selected and invokes.
	// Without an invocation message the click is an ordinary selection.
	if (clicks >= 2 && index == CurrentSelection() && Message() != NULL)
		Invoke();
	else
		Select(index);
}

void
BListView::KeyDown(const char* bytes, int32 numBytes)
{
	// The list's keys are single bytes; a longer sequence, such as an accented letter in UTF-8,
	// goes to BView.
	const int32 row = numBytes == 1 ? RowForKey(bytes[0]) : -1;
	if (row < 0) {
		BView::KeyDown(bytes, numBytes);
		return;
	}
	Select(row);
	ScrollToSelection();
}

int32
BListView::RowForKey(char key) const
{
	const int32 count = CountItems();
	if (count == 0)
		return -1;
	const int32 current = CurrentSelection();
	const int32 last = count - 1;
	switch (key) {
		case B_UP_ARROW:
			return std::max(current - 1, 0);
		case B_DOWN_ARROW:
			return current < 0 ? 0 : std::min(current + 1, last);
		case B_PAGE_UP:
			return std::max(current - RowsInView(), 0);
		case B_PAGE_DOWN:
			// No selection counts as row 0 here, so with 5 rows in view the first Page Down
			// selects row 5, or the last row of a shorter list.
			return std::min(std::max(current, 0) + RowsInView(), last);
		case B_HOME:
			return 0;
		case B_END:
			return last;
	}
	return RowStartingWith(key);
}

int32
BListView::RowsInView() const
{
	// Needs at least one row, which RowForKey has checked. The first row's height stands for them
	// all: a view 100 pixels high with rows of 20 holds 5. The minimum of 1 keeps the page keys
	// moving in a very low view.
	const float rowHeight = fItems.front()->Height();
	return std::max<int32>(1, (int32)((Bounds().Height() + 1) / rowHeight));
}

// Type-ahead: the next row after the selection, round to the top, whose
// text starts with the letter or digit, in either case.
int32
BListView::RowStartingWith(char key) const
{
	const unsigned char typed = static_cast<unsigned char>(key);
	if (!std::isalnum(typed))
		return -1;
	const int32 count = CountItems();
	for (int32 step = 1; step <= count; step++) {
		// With row 2 of 5 selected the order is 3, 4, 0, 1, 2, so the selected row itself comes
		// last. With none selected, -1 + 1 starts at row 0.
		const int32 row = (std::max(CurrentSelection(), -1) + step) % count;
		const BStringItem* item = dynamic_cast<BStringItem*>(fItems[row]);
		if (item != NULL
			&& std::tolower(static_cast<unsigned char>(item->Text()[0]))
				== std::tolower(typed))
			return row;
	}
	return -1;
}

void
BListView::MakeFocus(bool focus)
{
	BView::MakeFocus(focus);
	// The border follows IsFocus() rather than the argument, so it shows the state that BView
	// ended up with.
	if (BScrollView* scrollView = EnclosingScrollView())
		scrollView->SetBorderHighlighted(IsFocus());
}

void
BListView::FrameResized(float, float)
{
	FixupScrollBar();
}

void
BListView::MessageReceived(BMessage* message)
{
	BScrollBar* bar = VerticalScrollBar();
	if (message->what == B_MOUSE_WHEEL_CHANGED && bar != NULL)
		bar->MessageReceived(message);
	else
		BView::MessageReceived(message);
}

BScrollView*
BListView::EnclosingScrollView() const
{
	BScrollView* scrollView = dynamic_cast<BScrollView*>(Parent());
	// A scroll view that scrolls some other view is not ours to drive.
	return scrollView != NULL && scrollView->Target() == this ? scrollView
															  : NULL;
}

BScrollBar*
BListView::VerticalScrollBar() const
{
	BScrollView* scrollView = EnclosingScrollView();
	return scrollView != NULL ? scrollView->ScrollBar(B_VERTICAL) : NULL;
}

float
BListView::DataHeight() const
{
	float height = 0;
	for (const BListItem* item : fItems)
		height += item->Height();
	return height;
}

void
BListView::FixupScrollBar()
{
	BScrollBar* bar = VerticalScrollBar();
	if (bar == NULL)
		return;
	float visible = Bounds().Height() + 1;
	float data = DataHeight();
	// Ten rows of 20 in a view of 100 pixels give a range of 0 to 100 and a proportion of 0.5.
	// When the rows all fit, the range is 0 to 0.
	bar->SetRange(0, std::max(0.0f, data - visible));
	bar->SetProportion(data > visible ? visible / data : 1);
	float step = fItems.empty() ? 12 : fItems.front()->Height();
	// A page is one row short of the view, so a row stays in sight: 80 in that case.
	bar->SetSteps(step, std::max(step, visible - step));
}

void
BListView::ScrollToRow(float top)
{
	if (BScrollBar* bar = VerticalScrollBar())
		bar->SetValue(top);
	else
		ScrollTo(Bounds().left, top);
}

void
BListView::InvalidateItem(int32 index)
{
	Invalidate(ItemFrame(index));
}
