// BScrollView: a border and scroll bars around a target view. Its frame is
// the target's frame grown by the border and the bars; the target is moved
// inside it.
#ifndef _SCROLL_VIEW_H
#define _SCROLL_VIEW_H

#include <View.h>

class BScrollBar;

class BScrollView : public BView {
public:
	BScrollView(const char* name, BView* target,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = 0,
		bool horizontal = false, bool vertical = false,
		border_style border = B_FANCY_BORDER);
	virtual ~BScrollView();

	BScrollBar* ScrollBar(orientation direction) const;
	BView* Target() const;
	border_style Border() const;
	// The border drawn in the focus colour: the target has the focus.
	void SetBorderHighlighted(bool highlighted);
	bool IsBorderHighlighted() const;

	void Draw(BRect updateRect) override;

private:
	BView* fTarget;
	BScrollBar* fHorizontal;
	BScrollBar* fVertical;
	border_style fBorder;
	bool fHighlighted;
};

#endif
