// BBox: a border around a group of views, with an optional label set into
// its top edge (the line is interrupted by the label text).
#ifndef _BOX_H
#define _BOX_H

#include <View.h>

#include <string>

class BBox : public BView {
public:
	BBox(BRect frame, const char* name = NULL,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
		border_style border = B_FANCY_BORDER);
	virtual ~BBox();

	virtual void SetBorder(border_style border);
	border_style Border() const;
	void SetLabel(const char* label);
	const char* Label() const;

	// Takes the parent's view colour.
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;

private:
	border_style fBorder;
	std::string fLabel;
};

#endif
