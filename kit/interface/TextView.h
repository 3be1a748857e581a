// BTextView: read-only text in one font and colour, broken into lines at
// each '\n' and, where a line is wider than the text rectangle, between
// words. Editing is not provided; MakeEditable only records the wish.
#ifndef _TEXT_VIEW_H
#define _TEXT_VIEW_H

#include <View.h>

#include <string>
#include <vector>

class BTextView : public BView {
public:
	BTextView(BRect frame, const char* name, BRect textRect,
		uint32 resizingMode, uint32 flags);
	virtual ~BTextView();

	void SetText(const char* text);
	const char* Text() const;
	// Takes the parts of `font` that `mode` names, and the colour if given.
	void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
		const rgb_color* color = NULL);
	void GetFontAndColor(BFont* font, rgb_color* color) const;
	void MakeEditable(bool editable = true);
	bool IsEditable() const;
	void MakeSelectable(bool selectable = true);
	bool IsSelectable() const;

	void SetTextRect(BRect textRect);
	BRect TextRect() const;
	int32 CountLines() const;
	float LineHeight() const;
	// The height of all lines.
	float TextHeight() const;
	// The width of line `index`, as drawn.
	float LineWidth(int32 index) const;
	// Where line `index` starts in the text; the text's length past the
	// last line.
	int32 OffsetAt(int32 index) const;

	// The lines are broken again at the window's scale.
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;

private:
	struct Line {
		size_t start;
		size_t length;
	};

	float DrawnWidth(const char* text, size_t length) const;
	void BreakLines();
	void BreakParagraph(size_t start, size_t end);

	std::string fText;
	BRect fTextRect;
	BFont fFont;
	rgb_color fColor;
	bool fEditable;
	bool fSelectable;
	std::vector<Line> fLines;
};

#endif
