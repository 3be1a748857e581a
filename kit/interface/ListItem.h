// BListItem: one row of a BListView; it knows its size and draws itself.
#ifndef _LIST_ITEM_H
#define _LIST_ITEM_H

#include <Rect.h>
#include <SupportDefs.h>

class BFont;
class BView;

class BListItem {
public:
	BListItem(uint32 outlineLevel = 0, bool expanded = true);
	virtual ~BListItem();

	virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
	// Takes the owner's width and a height from the font.
	virtual void Update(BView* owner, const BFont* font);

	float Height() const;
	float Width() const;
	void SetHeight(float height);
	void SetWidth(float width);
	bool IsSelected() const;
	void Select();
	void Deselect();
	bool IsExpanded() const;
	uint32 OutlineLevel() const;

private:
	uint32 fOutlineLevel;
	bool fExpanded;
	bool fSelected;
	float fHeight;
	float fWidth;
};

#endif
