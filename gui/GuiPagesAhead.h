// The picker's grid drawn ahead: the page shown and its two neighbours,
// each in a bitmap of the grid's area, so that turning to a neighbour
// copies its grid instead of drawing 748 cells. A page's grid depends on
// its number alone (the window's scale is the bitmaps' own): the focus
// mark, the preview and the block box are drawn over it by the picker.
#ifndef GUI_PAGES_AHEAD_H
#define GUI_PAGES_AHEAD_H

#include <Rect.h>
#include <SupportDefs.h>

#include <memory>
#include <vector>

class BBitmap;
class BView;

class GuiPagesAhead {
public:
	// Grids of `area`, the picker's grid area (view coordinates).
	explicit GuiPagesAhead(BRect area);
	~GuiPagesAhead();

	// Draws the grid of `page` into `view` from its bitmap; false, and
	// nothing drawn, when it is not drawn ahead.
	bool DrawPage(BView* view, int32 page);
	// Whether a neighbour of `page` (among 0 to `pageCount` − 1) is not
	// drawn yet.
	bool Missing(int32 page, int32 pageCount) const;
	// Draws one missing neighbour of `page`, the next one first, into a
	// bitmap no longer needed: one held for a page that is not `page` nor
	// a neighbour of it, or a new one.
	void DrawNext(int32 page, int32 pageCount);

private:
	struct Entry {
		// -1 while the bitmap holds no page.
		int32 page;
		std::unique_ptr<BBitmap> bitmap;
		// Draws into the bitmap (the bitmap owns it).
		BView* view;
	};

	const Entry* Find(int32 page) const;
	// The page to draw next, or -1.
	int32 NextMissing(int32 page, int32 pageCount) const;
	Entry& Reusable(int32 page);

	const BRect fArea;
	std::vector<Entry> fEntries;
};

#endif
