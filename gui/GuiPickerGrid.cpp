/*
 * Paints a page of the character picker into the view it is given, keeping no state but the shared
 * block table. DrawPickerGrid clears the area, strokes the rules and then goes through the cells
 * in code order; each cell is filled with its block's colour before its glyph is drawn. The cell
 * functions also work alone, to repaint one cell without touching the rules around it.
 */
#include "gui/GuiPickerGrid.h"

#include <Font.h>
#include <InterfaceDefs.h>
#include <View.h>

#include "gui/GuiZorvelSelectView.h"
#include "model/char.h"
#include "unicode/unicode_names.h"
#include "unicode/unicode_table.h"

namespace {

constexpr int32 kColumns = ZorvelSelectView::kColumns;
constexpr int32 kCellSize = kPickerCellSize;
constexpr int32 kGridOrigin = kPickerGridOrigin;
constexpr int32 kGridRight = kPickerGridRight;
constexpr int32 kGridBottom = kPickerGridBottom;
constexpr rgb_color kBlack = kPickerBlack;

// By block number modulo 10, so that neighbouring blocks always differ.
constexpr rgb_color kBlockColors[10] = {{255, 140, 140, 255},
	{140, 255, 210, 255}, {255, 140, 210, 255}, {200, 255, 140, 255},
	{140, 240, 255, 255}, {255, 200, 140, 255}, {170, 140, 255, 255},
	{140, 210, 255, 255}, {230, 140, 255, 255}, {140, 155, 255, 255}};

// The font has these glyphs, but they are not drawn in the grid.
bool
IsHiddenCurrencySign(int32 value)
{
	return value >= 0x209E && value <= 0x20BC;
}

// A cell inside its rules.
BRect
CellInterior(int32 row, int32 column)
{
	// Row 0, column 0 gives 11 to 29 both ways, between the rules at 10 and 30, so filling a cell
	// leaves its rules intact.
	return BRect(kCellSize * column + 11, kCellSize * row + 11,
		kCellSize * column + 29, kCellSize * row + 29);
}

void
DrawRules(BView* view)
{
	// Both ends are included: x from 10 to 690 makes 35 rules around 34 columns, y from 10 to 450
	// makes 23 around 22 rows, 748 cells in all.
	view->SetHighColor(kBlack);
	for (int32 y = kGridOrigin; y <= kGridBottom; y += kCellSize)
		view->StrokeLine(BPoint(kGridOrigin, y), BPoint(kGridRight, y));
	for (int32 x = kGridOrigin; x <= kGridRight; x += kCellSize)
		view->StrokeLine(BPoint(x, kGridOrigin), BPoint(x, kGridBottom));
}

} // namespace

const UnicodeTable&
PickerBlocks()
{
	static const UnicodeTable blocks;
	return blocks;
}

BString
PickerCharacterText(int32 value)
{
	BChar character;
	character.SetUtf8(value);
	BString text;
	// The circle comes first because a combining mark attaches to the character before it.
	if (UnicodeNames().IsMark(value))
		text << "\u25CC";
	text << character.GetString();
	return text;
}

BRect
PickerGridArea(const BView* view)
{
	BRect grid = view->Bounds();
	grid.bottom = kGridBottom + 1;
	return grid;
}

void
DrawPickerGrid(BView* view, int32 page)
{
	view->SetHighColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	view->FillRect(PickerGridArea(view));
	view->Sync();

	DrawRules(view);
	view->Flush();
	view->SetFontSize(15);
	// `value` advances only with a painted cell, so once it passes the last code the remaining
	// rows stay blank.
	int32 value = page * ZorvelSelectView::kCellsPerPage;
	for (int32 row = 0; row < ZorvelSelectView::kRows; row++) {
		for (int32 column = 0; column < kColumns && value <= kPickerLastCode;
			 column++, value++)
			DrawPickerCell(view, row, column, value);
	}
	view->Flush();
}

// Draws at the view's current font size, which DrawPickerGrid sets to 15 beforehand; a caller
// painting a single cell needs the same size set.
void
DrawPickerCell(BView* view, int32 row, int32 column, int32 value)
{
	BChar character;
	character.SetUtf8(value);
	const bool hasGlyph = PlainFontHasGlyph(character);
	// Filled before the glyph test, so that a cell without a glyph still shows its block's colour.
	FillPickerCell(view, row, column, value);
	if (!hasGlyph || IsHiddenCurrencySign(value))
		return;
	const BString text = PickerCharacterText(value);
	// A wide glyph is cut at its cell, never drawn over its neighbours.
	view->PushState();
	view->ClipToRect(CellInterior(row, column));
	view->MovePenTo(kCellSize * column + 15, kCellSize * row + 25);
	view->SetHighColor(kBlack);
	view->DrawString(text.String());
	view->PopState();
}

void
FillPickerCell(BView* view, int32 row, int32 column, int32 value)
{
	SetPickerBlockColors(view, PickerBlocks().GetTableNum(value));
	view->FillRect(CellInterior(row, column), B_SOLID_HIGH);
}

void
SetPickerBlockColors(BView* view, int32 block)
{
	if (block > 9)
		block %= 10;
	if (block < 0)
		return;
	// Block 23 takes colour 3. The low colour is set too, so that the glyph's smoothed edges blend
	// into the cell's fill.
	view->SetHighColor(kBlockColors[block]);
	view->SetLowColor(kBlockColors[block]);
}

bool
PlainFontHasGlyph(const BChar& character)
{
	bool hasGlyph = false;
	be_plain_font->GetHasGlyphs(character.GetString().String(), 1, &hasGlyph);
	return hasGlyph;
}
