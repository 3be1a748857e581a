/*
 * Holds the role chosen for one key and applies it only when 'Modf' arrives. Each message is
 * offered first to undo and redo, then to the role codes, which just update fRole and the view's
 * lines, and last to the button cases.
 */
#include "gui/GuiZorvelModifiersWindow.h"

#include <InterfaceDefs.h>
#include <Message.h>

#include "gui/GuiBroadcast.h"
#include "gui/GuiKeymapChange.h"
#include "gui/GuiZorvelModifiersView.h"
#include "model/keymap_commands.h"
#include "model/keymap.h"

GuiZorvelModifiersWindow::GuiZorvelModifiersWindow(BRect frame, int index) :
	BWindow(frame, "Choose a modifier", B_TITLED_WINDOW_LOOK,
		B_MODAL_APP_WINDOW_FEEL, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
		B_CURRENT_WORKSPACE),
	fKey(index),
	fRole(0)
{
	// Its next change's command, started ahead.
	HoldSpareLoad();
	AddShortcut(B_ESCAPE, 0, new BMessage('Cncl'));
	AddUndoShortcuts(this);
	// BWindow has already taken the screen position; the view's frame is relative to the window,
	// so it starts at the origin.
	frame.OffsetTo(B_ORIGIN);
	GuiZorvelModifiersView* view =
		new GuiZorvelModifiersView(frame, "GuiZorvelModifiersView", fKey);
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(view);
	Show();
}

GuiZorvelModifiersWindow::~GuiZorvelModifiersWindow()
{
	ReleaseSpareLoad();
}

void
GuiZorvelModifiersWindow::MessageReceived(BMessage* message)
{
	if (UndoOrRedo(message->what))
		return;
	int role = GuiZorvelModifiersView::RoleOfCode(message->what);
	if (role >= 0) {
		fRole = role;
		static_cast<GuiZorvelModifiersView*>(FindView("GuiZorvelModifiersView"))
			->ShowChoice(role);
		return;
	}
	switch (message->what) {
		case 'Modf':
			// The change comes before the notice, because the other windows re-read the keymap
			// when told. SetModifier returns nothing, so the window also closes after a reported
			// failure.
			SetModifier();
			TellKeymapWindows();
			Quit();
			break;
		case 'Cncl':
			Quit();
			break;
		default:
			BWindow::MessageReceived(message);
	}
}

bool
GuiZorvelModifiersWindow::QuitRequested()
{
	return true;
}

void
GuiZorvelModifiersWindow::SetModifier()
{
	ReportKeymapFailure(
		"The modifier could not be changed.", ApplyKeymapChange([this] {
			BKeymap keymap;
			// BKeymap::kRoleCount serves as the highest role number, so the test includes it,
			// whereas the view's kRoleCount of 13 also counts role 0.
			if (fRole >= 1 && fRole <= BKeymap::kRoleCount)
				keymap.SetModifier(fRole, fKey);
			else
				keymap.ClearModifier(fKey);
			return keymap;
		}));
}
