// The picker's grid as it is drawn, on whatever view holds it: the select
// view in its window, or a view in a bitmap that draws a page ahead.
#ifndef GUI_PICKER_GRID_H
#define GUI_PICKER_GRID_H

#include <GraphicsDefs.h>
#include <Rect.h>
#include <String.h>
#include <SupportDefs.h>

class BChar;
class BView;
class UnicodeTable;

// The grid's geometry (view coordinates): cells of 20 pixels from
// (10, 10), the last rules at x = 690 and y = 450; U+FFFF is the last cell
// painted.
constexpr int32 kPickerCellSize = 20;
constexpr int32 kPickerGridOrigin = 10;
constexpr int32 kPickerGridRight = 690;
constexpr int32 kPickerGridBottom = 450;
constexpr int32 kPickerLastCode = 0xFFFF;
constexpr rgb_color kPickerBlack = {0, 0, 0, 255};

// The catalogue is constant, and drawing a page looks up 748 blocks: one
// instance, built on first use and never changed, serves every picker.
const UnicodeTable& PickerBlocks();
// A character as the picker shows it: a mark on a dotted circle, as
// character charts show it, so that it sits inside its own cell.
BString PickerCharacterText(int32 value);

// The grid's area of the view: its bounds above the strip of controls.
BRect PickerGridArea(const BView* view);
// The grid of `page` (counted from 0): its area cleared, the rules, and
// every cell in its block's colour with its glyph.
void DrawPickerGrid(BView* view, int32 page);
// One cell: its square in its block's colour, and its glyph where the
// plain font has one that the grid shows.
void DrawPickerCell(BView* view, int32 row, int32 column, int32 value);
// The cell's square in the colour of the block of `value`.
void FillPickerCell(BView* view, int32 row, int32 column, int32 value);
// Both the high and the low colour; a negative block changes nothing.
void SetPickerBlockColors(BView* view, int32 block);
bool PlainFontHasGlyph(const BChar& character);

#endif
