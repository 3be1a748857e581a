// The character picker's content view: the paged grid of 748 cells (34
// columns by 22 rows of 20-pixel cells from (10, 10)), each tinted with the
// colour of its Unicode block, the preview of the picked character, the box
// of the selected block and the controls below the grid.
//
// The grid takes the keyboard: the arrow keys pick the next cell in their
// direction from the highlighted one (turning the page past its edges),
// Space the highlighted cell. The highlighted cell is the picked character
// after a click or a key picked it, even where the click's jump to its
// block's first page left it off the page shown; after a page turn, the
// picked character when it is on the page, else the page's first cell.
// While the grid has the focus, the highlighted cell, when on the page, has
// a frame in the keyboard-navigation colour.
//
// Typing a character (or Ctrl+F) opens a search line over the grid: the
// characters whose names hold the words typed, or whose code it is, listed
// best first; Up and Down choose among them and Enter picks one as the
// arrows do. The picked character's Unicode name is shown under the
// controls. Opened for a table entry that holds a character, the picker
// starts on that character's page with it picked.
#ifndef GUI_ZORVEL_SELECT_VIEW_H
#define GUI_ZORVEL_SELECT_VIEW_H

#include <View.h>

#include "model/char.h"

#include <memory>
#include <vector>

class BListView;
class GuiPagesAhead;
class BMessage;
class BStringView;
class BTextControl;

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
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;

	void NextPage();
	void PrevPage();
	// Shows the first page of the block (0-103) and names it in the block
	// box; other numbers are ignored.
	void TableChanged(int32 block);
	// Asks the font for the characters of every page the block chooser
	// can jump to, as drawing them would: the fonts they are drawn from
	// are opened (and set up for drawing) while the chooser is open, not
	// when the jump comes.
	void CheckBlockPages();
	// Draws one neighbour of the page shown that is not drawn ahead yet,
	// and asks for the next.
	void DrawPagesAhead();
	// Writes the picked character into the system keymap; a failure is
	// shown in an alert.
	void ModifyRequested();
	// A character is picked for Modify: not before the first pick, nor
	// while the highlighted cell is a surrogate code point.
	bool HasBeenSelected() const;

	// The search line over the grid; `text` is what it starts with.
	void OpenSearch(const char* text);
	void CloseSearch();
	bool IsSearching() const;
	// The search line's text changed: the results again.
	void SearchChanged();
	// Picks the chosen result (the first one when none is chosen) and
	// closes the search line; nothing when there is no result.
	void PickSearchResult();
	// Up and Down from the search line choose among the results.
	void MoveSearchChoice(int32 step);

	void FillRegion(int32 row, int32 column, int32 value);
	// Both the high and the low colour; a negative block changes nothing.
	void SetColorByTableNum(int32 block);
	void CheckHasGlimphs(BChar character);

private:
	void initTablesPages();
	void SetPageLabel();
	// Draws the page shown now, under the search panel when it is open.
	void ShowPage();
	// Posts the message that draws the pages ahead, once, when one is
	// missing.
	void AskForPagesAhead();
	// Redraws the cell of `value` if it is on the page shown, with the focus
	// mark if it is the highlighted cell and the grid has the focus.
	void RedrawCell(int32 value);
	void DrawFocusMark();
	// The highlighted cell was `previous`: the mark moves to the current one.
	void MoveFocusMark(int32 previous);
	int32 CursorCode() const;
	// A click's or a key's pick: the "Selected : " line, the preview.
	void ShowPicked(int32 value);
	// The same without drawing: the labels and the state.
	void SetPicked(int32 value);
	// The selected block's coloured box and its name.
	void ShowTableBox(int32 block);
	// Picks `value` from the keyboard; the grid shows the cell's page.
	void PickByKey(int32 value);
	// The picked character, large, left of the controls.
	void DrawPreview();
	void DrawTableBox();
	// The entry of the table being changed, when it holds a character.
	void PickCurrentEntry();

	int32 fPage;
	bool fSelected;
	// The last pick came after the last page turn: the arrows go on from it.
	bool fCursorOnPick;
	BChar fChar;
	int32 fTable;
	int32 fKey;
	bool fHasGlyph;
	// Per block, the page (counted from 1) of its first code point.
	int32 fTablesPages[kBlockCount];
	BStringView* fSelectedLabel;
	BStringView* fPageLabel;
	BStringView* fTableLabel;
	BStringView* fNameLabel;
	// The block named in the block box; -1 before one is shown.
	int32 fBlock;
	BTextControl* fSearchField;
	BListView* fSearchList;
	// The search line's panel over the grid, and what it holds.
	BView* fSearchPanel;
	std::vector<int32> fSearchResults;
	// Made at the first drawing, on the window's thread (at its scale).
	std::unique_ptr<GuiPagesAhead> fPagesAhead;
	bool fPagesAheadAsked;
};

#endif
