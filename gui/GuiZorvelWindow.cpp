#include "gui/GuiZorvelWindow.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Application.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Message.h>
#include <TextView.h>
#include <ZorvelVersion.h>

#include "gui/GuiBroadcast.h"
#include "gui/GuiKeymapChange.h"
#include "gui/GuiZorvelKeyboardWindow.h"
#include "gui/GuiZorvelDrawView.h"
#include "gui/GuiZorvelView.h"
#include "model/keymap_commands.h"

#include <algorithm>
#include <cstring>

namespace {

// Ten lines: the title, the authorship (with the version), the author, a
// contact line (with the manual, as the program has no help window) and the
// address, the place and the year.
const char* const kAboutLines[] = {"Zorvel", "",
	("Version " ZORVEL_VERSION ", written by"), "The Zorvel project", "",
	"Contact (manual: man zorvel)", "maintainers@zorvel.org", "",
	("zorvel.org, " ZORVEL_RELEASE_YEAR), ""};
// Columns of the fixed-width font the lines are centred in.
const int32 kAboutColumns = 32;

BString
AboutText()
{
	BString text;
	for (const char* line : kAboutLines) {
		const int32 length = strlen(line);
		const int32 indent =
			length > 0 ? std::max<int32>(1, (kAboutColumns - length) / 2) : 0;
		for (int32 i = 0; i < indent; i++)
			text << ' ';
		text << line << '\n';
	}
	return text;
}

// Waits for the backup started with the window, once the first frame is
// drawn.
const uint32 kMsgBackupTaken = 'mnbk';

// F10 or the Menu key pressed alone opens the menu bar (every key still
// lights its cell).
bool
OpensTheMenuBar(const BMessage* message)
{
	const int32 kF10 = 0x0B;
	const int32 kHeld =
		B_SHIFT_KEY | B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY | B_MENU_KEY;
	int32 key = -1;
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	if (message->what == B_MODIFIERS_CHANGED)
		return (modifiers & kHeld) == B_MENU_KEY;
	return message->FindInt32("key", &key) == B_OK && key == kF10
		&& (modifiers & kHeld) == 0;
}

} // namespace

ZorvelWindow::ZorvelWindow(BRect frame) :
	BWindow(frame, "Zorvel", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
		B_CURRENT_WORKSPACE),
	fMenuBar(NULL)
{
	// The display is open by now (a program without one has ended): the
	// backup runs while the views are built and the window maps.
	StartKeymapBackup();
	frame.OffsetTo(B_ORIGIN);
	frame.top += 19;
	ZorvelView* view = new ZorvelView(frame, "ZorvelView");
	view->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	AddChild(view);

	AddMenus();

	// The window draws its first frame before it handles this, and every
	// change comes through its messages, which wait behind it: the backup
	// is whole before the user can change anything.
	PostMessage(kMsgBackupTaken);
	Show();
}

ZorvelWindow::~ZorvelWindow()
{
}

void
ZorvelWindow::AddMenus()
{
	fMenuBar = new BMenuBar(BRect(0, 0, 10000, 18), "MenuBar",
		B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
	AddChild(fMenuBar);

	BMenu* file = new BMenu("File", B_ITEMS_IN_COLUMN);
	fMenuBar->AddItem(file);
	file->AddItem(new BMenuItem("Restore Keymap", new BMessage('mnrs'), 0, 0));
	file->AddItem(new BMenuItem(
		"Reset All to the Desktop's Layout", new BMessage('mnrx'), 0, 0));
	file->AddItem(new BMenuItem("Quit", new BMessage('mnqt'), 0, 0));

	// The grid takes every key, so Undo and Redo have no shortcut here.
	BMenu* edit = new BMenu("Edit", B_ITEMS_IN_COLUMN);
	fMenuBar->AddItem(edit);
	edit->AddItem(new BMenuItem("Undo", new BMessage(kUndoKeymapChange), 0, 0));
	edit->AddItem(new BMenuItem("Redo", new BMessage(kRedoKeymapChange), 0, 0));

	BMenu* view = new BMenu("View", B_ITEMS_IN_COLUMN);
	fMenuBar->AddItem(view);
	view->AddItem(new BMenuItem("Keyboard", new BMessage('mnkb'), 0, 0));

	BMenu* about = new BMenu("About", B_ITEMS_IN_COLUMN);
	fMenuBar->AddItem(about);
	about->AddItem(new BMenuItem("About", new BMessage('mnab'), 0, 0));
}

// One keyboard window: a second choice brings the open one to the front.
void
ZorvelWindow::ShowKeyboard()
{
	if (PostToWindowsTitled("Keyboard", 'KbAc') == 0)
		new ZorvelKeyboardWindow(BPoint(20, 360));
}

void
ZorvelWindow::MessageReceived(BMessage* message)
{
	if (UndoOrRedo(message->what))
		return;
	switch (message->what) {
		case kMsgBackupTaken:
			ReportKeymapFailure(
				"The keymap backup could not be taken.", BackupKeymap());
			break;
		case 'mnrs':
			ReportKeymapFailure("The backup keymap could not be restored.",
				RestoreKeymapBackup());
			break;
		case 'mnrx':
			ResetAllKeys();
			break;
		case 'mnqt':
			be_app->PostMessage(B_QUIT_REQUESTED);
			Quit();
			break;
		case 'mnab':
			ShowAbout();
			break;
		case 'mnkb':
			ShowKeyboard();
			break;
		case B_KEY_DOWN:
		case B_UNMAPPED_KEY_DOWN:
		case B_MODIFIERS_CHANGED:
			static_cast<DrawView*>(FindView("DrawView"))->KeyPressDetected();
			// The grid goes to the screen before the keyboard window, which
			// lights the same keys, hears of them.
			UpdateIfNeeded();
			PostToWindowsTitled("Keyboard", 'KbPl');
			if (OpensTheMenuBar(message))
				fMenuBar->StartMenuBar(0);
			[[fallthrough]];
		default:
			BWindow::MessageReceived(message);
	}
}

bool
ZorvelWindow::QuitRequested()
{
	// The application's loop does not end by itself when a window closes, so it is told to quit
	// too.
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}

void
ZorvelWindow::ShowAbout()
{
	BAlert* alert = new BAlert("About", AboutText().String(), "Ok", NULL, NULL,
		B_WIDTH_AS_USUAL, B_OFFSET_SPACING, B_INFO_ALERT);
	alert->TextView()->SetFontAndColor(be_fixed_font, B_FONT_ALL, NULL);
	alert->Go();
}
