// BStringItem: a list row showing one line of text.
#ifndef _STRING_ITEM_H
#define _STRING_ITEM_H

#include <ListItem.h>

#include <string>

class BStringItem : public BListItem {
public:
	BStringItem(
		const char* text, uint32 outlineLevel = 0, bool expanded = true);
	virtual ~BStringItem();

	const char* Text() const;
	void SetText(const char* text);

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	// A little taller than the font, for air around the text.
	void Update(BView* owner, const BFont* font) override;

private:
	std::string fText;
};

#endif
