/*
 * Runs the character picker by turning message codes into calls on one ZorvelSelectView; the
 * window keeps no fields of its own. Shortcuts, search keys and the block chooser's answer all
 * arrive in MessageReceived. Picking a character changes the keymap, tells the other windows and
 * closes this one, while paging and searching leave it open.
 */
#include "gui/GuiZorvelSelectWindow.h"

#include <InterfaceDefs.h>
#include <Message.h>

#include "gui/GuiBroadcast.h"
#include "gui/GuiKeymapChange.h"
#include "gui/GuiZorvelSelectView.h"
#include "gui/GuiZorvelTablesWindow.h"
#include "model/keymap_commands.h"

ZorvelSelectWindow::ZorvelSelectWindow(BRect frame, int32 table, int32 key) :
	BWindow(frame, "Select a character", B_TITLED_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
		B_CURRENT_WORKSPACE)
{
	// Its next change's command, started ahead.
	HoldSpareLoad();
	AddShortcut(B_ESCAPE, 0, new BMessage('Cncl'));
	AddShortcut(B_PAGE_UP, 0, new BMessage('Prev'));
	AddShortcut(B_PAGE_DOWN, 0, new BMessage('Next'));
	AddUndoShortcuts(this);
	// The base class already has the screen position; the view needs the same size, counted from
	// the window's own corner.
	frame.OffsetTo(B_ORIGIN);
	ZorvelSelectView* view =
		new ZorvelSelectView(frame, "ZorvelSelectView", table, key);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(view);
	Show();
}

ZorvelSelectWindow::~ZorvelSelectWindow()
{
	// Pairs with HoldSpareLoad() in the constructor, so each way of closing gives the hold back.
	ReleaseSpareLoad();
}

void
ZorvelSelectWindow::MessageReceived(BMessage* message)
{
	if (UndoOrRedo(message->what))
		return;
	ZorvelSelectView* view =
		static_cast<ZorvelSelectView*>(FindView("ZorvelSelectView"));
	switch (message->what) {
		case 'Prev':
			view->PrevPage();
			break;
		case 'Next':
			view->NextPage();
			break;
		case 'Modf':
			// With nothing selected, the window stays open and the keymap is untouched.
			if (!view->HasBeenSelected())
				break;
			// The change comes before the broadcast, so the windows told of it don't refresh from
			// the old keymap.
			view->ModifyRequested();
			TellKeymapWindows();
			Quit();
			break;
		case 'Cncl':
			// Escape closes the search line first.
			if (view->IsSearching())
				view->CloseSearch();
			else
				Quit();
			break;
		case 'Srch':
			view->SearchChanged();
			break;
		case 'SrPk':
			view->PickSearchResult();
			break;
		case B_KEY_DOWN:
			if (!SearchKey(view, message))
				BWindow::MessageReceived(message);
			break;
		case 'PgAh':
			view->DrawPagesAhead();
			break;
		case 'ScTb':
			new ZorvelTablesWindow(BRect(50, 50, 280, 400));
			view->CheckBlockPages();
			break;
		case 'UpTb': {
			int32 block;
			if (message->FindInt32("Table", &block) == B_OK)
				view->TableChanged(block);
			break;
		}
		default:
			BWindow::MessageReceived(message);
	}
}

// Up and Down that the search line passes on choose among its results,
// Enter picks the one chosen.
bool
ZorvelSelectWindow::SearchKey(ZorvelSelectView* view, BMessage* message)
{
	const char* bytes = NULL;
	// Accepts exactly one byte: an empty string stops at bytes[0], and "é" (C3 A9 in UTF-8) fails
	// at bytes[1]. A false result lets BWindow handle the key.
	if (!view->IsSearching() || message->FindString("bytes", &bytes) != B_OK
		|| bytes[0] == '\0' || bytes[1] != '\0')
		return false;
	if (bytes[0] == B_UP_ARROW)
		view->MoveSearchChoice(-1);
	else if (bytes[0] == B_DOWN_ARROW)
		view->MoveSearchChoice(1);
	else if (bytes[0] == B_ENTER)
		view->PickSearchResult();
	else
		return false;
	return true;
}

bool
ZorvelSelectWindow::QuitRequested()
{
	return true;
}
