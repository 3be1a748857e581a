#include "gui/GuiZorvelSelectView.h"

#include <Font.h>
#include <InterfaceDefs.h>
#include <ListView.h>
#include <Message.h>
#include <ScrollBar.h>
#include <ScrollView.h>
#include <StringView.h>
#include <TextControl.h>
#include <Window.h>

#include "gui/GuiKeymapChange.h"
#include "gui/GuiPagesAhead.h"
#include "gui/GuiPickerGrid.h"
#include "gui/GuiSearchItem.h"
#include "gui/GuiViewButton.h"
#include "model/hex.h"
#include "model/keymap.h"
#include "unicode/unicode_name_search.h"
#include "unicode/unicode_names.h"
#include "unicode/unicode_table.h"

#include <algorithm>

namespace {

constexpr int32 kLastCode = kPickerLastCode;
constexpr int32 kCellSize = kPickerCellSize;
constexpr int32 kGridOrigin = kPickerGridOrigin;
constexpr int32 kGridRight = kPickerGridRight;
constexpr int32 kGridBottom = kPickerGridBottom;
// The most results a search lists.
constexpr int32 kSearchLimit = 200;
constexpr rgb_color kBlack = kPickerBlack;

// Ctrl+F gives the control character of F.
constexpr char kControlF = 'F' - '@';

// A key that types a character (not a control or Command key combination)
// starts a search with it.
bool
StartsSearch(const char* bytes, int32 numBytes)
{
	const unsigned char first = static_cast<unsigned char>(bytes[0]);
	return numBytes >= 1 && first >= 0x20 && first != B_DELETE;
}

// "U+00E9" and the name.
BString
NameLine(int32 value)
{
	Hex hex;
	hex.Set(static_cast<int>(value));
	BString line("U+");
	line << hex.GetString() << "  " << UnicodeNames().GetName(value);
	return line;
}

// Half of a UTF-16 pair: no character, and a key given one would type
// nothing at all.
bool
IsSurrogate(int32 value)
{
	return value >= 0xD800 && value <= 0xDFFF;
}

} // namespace

// Navigable, so that Shift+Tab from the buttons comes back to the grid.
ZorvelSelectView::ZorvelSelectView(
	BRect frame, const char* name, int32 table, int32 key) :
	BView(frame, name, B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_NAVIGABLE),
	fPage(0),
	fSelected(false),
	fCursorOnPick(false),
	fTable(table),
	fKey(key),
	fHasGlyph(false),
	fSelectedLabel(NULL),
	fPageLabel(NULL),
	fTableLabel(NULL),
	fNameLabel(NULL),
	fBlock(-1),
	fSearchField(NULL),
	fSearchList(NULL),
	fSearchPanel(NULL),
	fPagesAheadAsked(false)
{
	initTablesPages();
}

ZorvelSelectView::~ZorvelSelectView()
{
}

void
ZorvelSelectView::AttachedToWindow()
{
	// Not navigable: Tab visits the grid and the buttons.
	const uint32 labelFlags = B_WILL_DRAW;
	fSelectedLabel = new BStringView(BRect(70, 470, 180, 490), "lbl1",
		"Selected : ", B_FOLLOW_LEFT | B_FOLLOW_TOP, labelFlags);
	AddChild(fSelectedLabel);
	fPageLabel = new BStringView(BRect(380, 470, 439, 490), "lbl2", "",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, labelFlags);
	AddChild(fPageLabel);
	SetPageLabel();
	AddViewButton(this, BRect(440, 470, 490, 490), "Prev", 'Prev');
	AddViewButton(this, BRect(500, 470, 550, 490), "Next", 'Next');
	AddViewButton(this, BRect(570, 470, 620, 490), "Cancel", 'Cncl');
	Window()->SetDefaultButton(
		AddViewButton(this, BRect(630, 470, 680, 490), "Modify", 'Modf'));
	fTableLabel = new BStringView(BRect(181, 477, 315, 492), "lbl3",
		"Selected Table", B_FOLLOW_LEFT | B_FOLLOW_TOP, labelFlags);
	AddChild(fTableLabel);
	AddViewButton(this, BRect(320, 477, 370, 492), "Table", 'ScTb');
	fNameLabel = new BStringView(BRect(10, 500, 690, 515), "lbl4", "",
		B_FOLLOW_LEFT | B_FOLLOW_TOP, labelFlags);
	AddChild(fNameLabel);
	PickCurrentEntry();
	MakeFocus();
}

void
ZorvelSelectView::PickCurrentEntry()
{
	const BChar current = BKeymap().GetKey(fKey, fTable);
	if (current.GetLenght() == 0)
		return;
	const int32 value = current.GetUtf8();
	SetPicked(value);
	fPage = value / kCellsPerPage;
	SetPageLabel();
	fBlock = PickerBlocks().GetTableNum(value);
	fTableLabel->SetText(
		PickerBlocks().GetTableNameByTableNum(fBlock).String());
}

// The grid comes from its bitmap when the page was drawn ahead; the pages
// next to it are drawn ahead once the messages waiting are handled.
void
ZorvelSelectView::Draw(BRect)
{
	if (fPagesAhead == nullptr)
		fPagesAhead = std::make_unique<GuiPagesAhead>(PickerGridArea(this));
	if (!fPagesAhead->DrawPage(this, fPage))
		DrawPickerGrid(this, fPage);
	DrawFocusMark();
	if (fSelected)
		DrawPreview();
	if (fBlock >= 0)
		DrawTableBox();
	Flush();
	AskForPagesAhead();
}

// The page drawn at once, outside an update, which would paint the grid
// over the search panel: the panel is drawn again on top before the
// picture is presented.
void
ZorvelSelectView::ShowPage()
{
	Draw(Bounds());
	if (IsSearching())
		fSearchPanel->Invalidate();
}

void
ZorvelSelectView::AskForPagesAhead()
{
	if (fPagesAheadAsked || !fPagesAhead->Missing(fPage, kPageCount))
		return;
	fPagesAheadAsked = Window()->PostMessage('PgAh') == B_OK;
}

void
ZorvelSelectView::DrawPagesAhead()
{
	fPagesAheadAsked = false;
	fPagesAhead->DrawNext(fPage, kPageCount);
	AskForPagesAhead();
}

void
ZorvelSelectView::RedrawCell(int32 value)
{
	if (value / kCellsPerPage != fPage)
		return;
	const int32 cell = value % kCellsPerPage;
	SetFontSize(15);
	DrawPickerCell(this, cell / kColumns, cell % kColumns, value);
	if (value == CursorCode())
		DrawFocusMark();
}

// Two pixels wide, one pixel inside the cell's rules: the rules stay black
// and the cell's colour still shows around the mark.
void
ZorvelSelectView::DrawFocusMark()
{
	if (!IsFocus() || CursorCode() / kCellsPerPage != fPage)
		return;
	const int32 cell = CursorCode() % kCellsPerPage;
	const float left = kCellSize * (cell % kColumns) + 12;
	const float top = kCellSize * (cell / kColumns) + 12;
	BRect mark(left, top, left + 16, top + 16);
	SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
	StrokeRect(mark);
	StrokeRect(mark.InsetByCopy(1, 1));
}

void
ZorvelSelectView::MoveFocusMark(int32 previous)
{
	if (previous != CursorCode())
		RedrawCell(previous);
	RedrawCell(CursorCode());
}

int32
ZorvelSelectView::CursorCode() const
{
	const int32 picked = fChar.GetUtf8();
	if (fSelected && (fCursorOnPick || picked / kCellsPerPage == fPage))
		return picked;
	return fPage * kCellsPerPage;
}

void
ZorvelSelectView::MakeFocus(bool focus)
{
	// The base class goes first, so that IsFocus already gives the new state when the cell is
	// redrawn; on losing the focus, that redraw wipes the mark.
	BView::MakeFocus(focus);
	if (Window() != NULL)
		RedrawCell(CursorCode());
}

void
ZorvelSelectView::KeyDown(const char* bytes, int32 numBytes)
{
	int32 step = 0;
	if (numBytes == 1) {
		switch (bytes[0]) {
			case B_LEFT_ARROW:
				step = -1;
				break;
			case B_RIGHT_ARROW:
				step = 1;
				break;
			case B_UP_ARROW:
				step = -kColumns;
				break;
			case B_DOWN_ARROW:
				step = kColumns;
				break;
		}
	}
	if (step != 0)
		PickByKey(CursorCode() + step);
	else if (numBytes == 1 && bytes[0] == B_SPACE)
		PickByKey(CursorCode());
	else if (numBytes == 1 && bytes[0] == kControlF)
		OpenSearch("");
	else if (StartsSearch(bytes, numBytes))
		OpenSearch(BString(bytes, numBytes).String());
	else
		BView::KeyDown(bytes, numBytes);
}

// As a click picks, except that the grid stays on the cell's page: the
// arrows walk on through a block instead of going back to its first page.
void
ZorvelSelectView::PickByKey(int32 value)
{
	if (value < 0 || value > kLastCode)
		return;
	const int32 previous = CursorCode();
	ShowPicked(value);
	fCursorOnPick = true;
	ShowTableBox(PickerBlocks().GetTableNum(value));
	const int32 page = value / kCellsPerPage;
	if (page == fPage) {
		MoveFocusMark(previous);
		return;
	}
	fPage = page;
	SetPageLabel();
	ShowPage();
}

void
ZorvelSelectView::MouseDown(BPoint where)
{
	// Integer division truncates toward zero, so the margins above and left
	// of the grid count as its first row and column.
	const int32 row = (static_cast<int32>(where.y) - kGridOrigin) / kCellSize;
	const int32 column =
		(static_cast<int32>(where.x) - kGridOrigin) / kCellSize;
	if (row > kRows - 1 || column > kColumns - 1)
		return;
	const int32 value = fPage * kCellsPerPage + row * kColumns + column;
	if (value > kLastCode)
		return;

	const int32 previous = CursorCode();
	ShowPicked(value);
	TableChanged(PickerBlocks().GetTableNum(value));
	// The arrows go on from the clicked cell, on whatever page it is; the
	// jump marked the page's first cell.
	fCursorOnPick = true;
	MoveFocusMark(previous);
	RedrawCell(fPage * kCellsPerPage);
	MakeFocus();
}

void
ZorvelSelectView::ShowPicked(int32 value)
{
	SetPicked(value);
	DrawPreview();
}

// A surrogate's cell takes the highlight, so that the arrows walk on
// through its block, but it is not picked for Modify, and the name line
// says why.
void
ZorvelSelectView::SetPicked(int32 value)
{
	Hex hex;
	hex.Set(static_cast<int>(value));
	BString text("Selected : ");
	BString name = NameLine(value);
	if (IsSurrogate(value)) {
		text << "none";
		name << ": half of a UTF-16 pair, not a character, so no key can"
				" type it";
	} else
		text << value << " - " << hex.GetString();
	fSelectedLabel->SetText(text.String());
	fNameLabel->SetText(name.String());
	fSelected = true;
	fChar.SetUtf8(value);
}

void
ZorvelSelectView::DrawPreview()
{
	const BRect preview(10, 451, 55, 499);
	SetHighColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	FillRect(preview);
	Sync();
	PushState();
	ClipToRect(preview);
	SetHighColor(kBlack);
	SetLowColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	SetFontSize(30);
	MovePenTo(20, 490);
	if (!IsSurrogate(fChar.GetUtf8()))
		DrawString(PickerCharacterText(fChar.GetUtf8()).String());
	PopState();
}

void
ZorvelSelectView::NextPage()
{
	if (fPage > kPageCount - 2)
		return;
	fPage++;
	fCursorOnPick = false;
	SetPageLabel();
	ShowPage();
}

void
ZorvelSelectView::PrevPage()
{
	if (fPage < 1)
		return;
	fPage--;
	fCursorOnPick = false;
	SetPageLabel();
	ShowPage();
}

void
ZorvelSelectView::TableChanged(int32 block)
{
	if (block < 0 || block >= kBlockCount)
		return;
	const int32 page = fTablesPages[block] - 1;
	const bool pageChanged = page != fPage;
	fPage = page;
	fCursorOnPick = false;
	SetPageLabel();
	ShowTableBox(block);
	if (pageChanged)
		ShowPage();
}

void
ZorvelSelectView::CheckBlockPages()
{
	const bool drawnGlyph = fHasGlyph;
	int32 checked = -1;
	for (int32 block = 0; block < kBlockCount; block++) {
		const int32 page = fTablesPages[block] - 1;
		if (page == checked)
			continue;
		checked = page;
		const int32 end = std::min((page + 1) * kCellsPerPage - 1, kLastCode);
		for (int32 value = page * kCellsPerPage; value <= end; value++) {
			BChar character;
			character.SetUtf8(value);
			CheckHasGlimphs(character);
		}
	}
	fHasGlyph = drawnGlyph;
}

void
ZorvelSelectView::ShowTableBox(int32 block)
{
	fBlock = block;
	DrawTableBox();
	fTableLabel->SetText(PickerBlocks().GetTableNameByTableNum(block).String());
}

void
ZorvelSelectView::DrawTableBox()
{
	SetColorByTableNum(fBlock);
	FillRect(BRect(205, 455, 370, 470), B_SOLID_HIGH);
	SetHighColor(kBlack);
	StrokeRect(BRect(204, 454, 371, 471));
	SetFontSize(12);
	MovePenTo(245, 467);
	DrawString("Selected Table");
}

void
ZorvelSelectView::ModifyRequested()
{
	ReportKeymapFailure(
		"The character could not be set.", ApplyKeymapChange([this] {
			BKeymap keymap;
			keymap.SetKey(fKey, fTable, fChar);
			return keymap;
		}));
}

bool
ZorvelSelectView::HasBeenSelected() const
{
	return fSelected && !IsSurrogate(fChar.GetUtf8());
}

void
ZorvelSelectView::FillRegion(int32 row, int32 column, int32 value)
{
	FillPickerCell(this, row, column, value);
}

void
ZorvelSelectView::SetColorByTableNum(int32 block)
{
	SetPickerBlockColors(this, block);
}

void
ZorvelSelectView::CheckHasGlimphs(BChar character)
{
	fHasGlyph = PlainFontHasGlyph(character);
}

void
ZorvelSelectView::initTablesPages()
{
	for (int32 block = 0; block < kBlockCount; block++)
		fTablesPages[block] =
			PickerBlocks().GetFirstValue(block) / kCellsPerPage + 1;
}

void
ZorvelSelectView::SetPageLabel()
{
	BString text("Page ");
	text << fPage + 1 << "/88";
	fPageLabel->SetText(text.String());
}

// The search line and its results lie on a panel over the whole grid.
void
ZorvelSelectView::OpenSearch(const char* text)
{
	if (IsSearching()) {
		fSearchField->MakeFocus();
		return;
	}
	const BRect grid(kGridOrigin, kGridOrigin, kGridRight, kGridBottom);
	fSearchPanel = new BView(
		grid, "search panel", B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	fSearchPanel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(fSearchPanel);
	const float width = grid.Width();
	// Enter goes on to the window, which picks at once: a second Enter
	// right after it is then "Modify", as it would be after a click.
	fSearchField =
		new BTextControl(BRect(0, 0, width, 22), "search", "Find:", text, NULL);
	fSearchField->SetDivider(36);
	fSearchField->SetModificationMessage(new BMessage('Srch'));
	fSearchPanel->AddChild(fSearchField);
	fSearchField->SetTarget(this);
	fSearchList = new BListView(
		BRect(2, 28, width - 2 - B_V_SCROLL_BAR_WIDTH, grid.Height() - 2),
		"results");
	fSearchList->SetInvocationMessage(new BMessage('SrPk'));
	fSearchPanel->AddChild(new BScrollView("results scroll", fSearchList,
		B_FOLLOW_LEFT | B_FOLLOW_TOP, 0, false, true));
	fSearchList->SetTarget(this);
	fSearchField->MakeFocus();
	SearchChanged();
}

void
ZorvelSelectView::CloseSearch()
{
	if (!IsSearching())
		return;
	RemoveChild(fSearchPanel);
	delete fSearchPanel;
	fSearchPanel = NULL;
	fSearchField = NULL;
	fSearchList = NULL;
	fSearchResults.clear();
	MakeFocus();
	Draw(Bounds());
}

bool
ZorvelSelectView::IsSearching() const
{
	return fSearchField != NULL;
}

void
ZorvelSelectView::SearchChanged()
{
	if (!IsSearching())
		return;
	fSearchResults =
		UnicodeNameSearch().Find(fSearchField->Text(), kSearchLimit);
	fSearchList->MakeEmpty();
	for (int32 value : fSearchResults) {
		fSearchList->AddItem(new GuiSearchItem(
			PickerCharacterText(value).String(), NameLine(value).String()));
	}
	if (!fSearchResults.empty())
		fSearchList->Select(0);
}

void
ZorvelSelectView::PickSearchResult()
{
	if (!IsSearching() || fSearchResults.empty())
		return;
	const int32 choice = fSearchList->CurrentSelection();
	const int32 value = fSearchResults[choice >= 0 ? choice : 0];
	CloseSearch();
	PickByKey(value);
}

void
ZorvelSelectView::MoveSearchChoice(int32 step)
{
	if (!IsSearching() || fSearchResults.empty())
		return;
	const int32 last = (int32)fSearchResults.size() - 1;
	const int32 choice =
		std::clamp(fSearchList->CurrentSelection() + step, (int32)0, last);
	fSearchList->Select(choice);
	fSearchList->ScrollToSelection();
}
