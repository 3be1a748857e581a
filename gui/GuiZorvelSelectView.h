// The character picker's content view: the paged grid of 748 cells (34
// columns by 22 rows of 20-pixel cells from (10, 10)), each tinted with the
// colour of its Unicode block, the preview of the picked character, the box
// of the selected block and the controls below the grid.
#ifndef GUI_ZORVEL_SELECT_VIEW_H
#define GUI_ZORVEL_SELECT_VIEW_H

#include <View.h>

#include "model/char.h"

class BStringView;

class ZorvelSelectView : public BView {
public:
	static constexpr int32 kColumns = 34;
	static constexpr int32 kRows = 22;
	static constexpr int32 kCellsPerPage = kColumns * kRows;
	static constexpr int32 kPageCount = 88;
	static constexpr int32 kBlockCount = 104;

	ZorvelSelectView(BRect frame, const char* name, int32 table, int32 key);
	~ZorvelSelectView() override;

	void AttachedToWindow() override;
	// Repaints the whole grid area of the current page, whatever the
	// update rectangle; the strip below the grid is left alone.
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;

	void NextPage();
	void PrevPage();
	// Shows the first page of the block (0-103) and names it in the block
	// box; other numbers are ignored.
	void TableChanged(int32 block);
	// Writes the picked character into the system keymap; a failure is
	// shown in an alert.
	void ModifyRequested();
	bool HasBeenSelected() const;

	void FillRegion(int32 row, int32 column, int32 value);
	// Both the high and the low colour; a negative block changes nothing.
	void SetColorByTableNum(int32 block);
	void CheckHasGlimphs(BChar character);

private:
	void initTablesPages();
	void SetPageLabel();
	void DrawRules();
	void DrawCells();

	int32 fPage;
	bool fSelected;
	BChar fChar;
	int32 fTable;
	int32 fKey;
	bool fHasGlyph;
	// Per block, the page (counted from 1) of its first code point.
	int32 fTablesPages[kBlockCount];
	BStringView* fSelectedLabel;
	BStringView* fPageLabel;
	BStringView* fTableLabel;
};

#endif
