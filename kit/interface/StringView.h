// BStringView: one line of text in the view's font, drawn at the baseline
// that centres the font in the frame's height, clipped at the frame, never
// wrapped; a text too wide for its frame is narrowed unless the view says
// otherwise.
#ifndef _STRING_VIEW_H
#define _STRING_VIEW_H

#include <View.h>

#include <string>

class BStringView : public BView {
public:
	BStringView(BRect frame, const char* name, const char* text,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW);
	virtual ~BStringView();

	// Redraws.
	void SetText(const char* text);
	const char* Text() const;
	void SetAlignment(alignment flag);
	alignment Alignment() const;
	// A text wider than the frame is drawn in a narrower font (on by
	// default); off, it keeps the view's font and is clipped, as a line that
	// can grow without end wants.
	void SetNarrowsToFit(bool narrows);

	// Takes the parent's view colour.
	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;

private:
	std::string fText;
	alignment fAlignment;
	bool fNarrowsToFit;
};

#endif
