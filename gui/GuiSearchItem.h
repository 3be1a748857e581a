// One result of the picker's search: the character in a column of its own,
// a little larger, then its code and name (the item's text).
#ifndef GUI_SEARCH_ITEM_H
#define GUI_SEARCH_ITEM_H

#include <StringItem.h>
#include <String.h>

class GuiSearchItem : public BStringItem {
public:
	GuiSearchItem(const char* character, const char* text);
	~GuiSearchItem() override;

	const char* Character() const;

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	// Tall enough for the larger character.
	void Update(BView* owner, const BFont* font) override;

private:
	BString fCharacter;
};

#endif
