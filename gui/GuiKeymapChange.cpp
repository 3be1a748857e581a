/*
 * Runs keymap edits through KeymapHistory().Change, each handed over as a callable that starts the
 * load, and shows failures in an alert. The apply, restore and single-key reset functions return
 * the status to their caller, while ResetAllKeys and UndoOrRedo report it themselves.
 * AddUndoShortcuts gives a window the shortcuts whose codes UndoOrRedo handles.
 */
#include "gui/GuiKeymapChange.h"

#include <Alert.h>
#include <InterfaceDefs.h>
#include <Message.h>
#include <String.h>
#include <Window.h>

#include "gui/GuiBroadcast.h"
#include "model/keymap.h"
#include "model/keymap_commands.h"
#include "model/keymap_history.h"
#include "model/keymap_load.h"

namespace {

// What Control+Z gives: the control table's byte of the Z key.
const uint32 kControlZ = 0x1A;

} // namespace

KeymapStatus
ApplyKeymapChange(BKeymap& keymap)
{
	return KeymapHistory().Change(
		[&keymap] { return StartLoadKeymap(keymap); });
}

KeymapStatus
ApplyKeymapChange(const std::function<BKeymap()>& edited)
{
	const KeymapStatus changed =
		KeymapHistory().Change([&edited] { return StartEditedLoad(edited); });
	// Runs only after Change has returned, and whether or not the edit succeeded.
	StartSpareLoad();
	return changed;
}

KeymapStatus
RestoreKeymapBackup()
{
	return KeymapHistory().Change(StartRestoreKeymap);
}

KeymapStatus
ResetKeymapKey(int key)
{
	// The edited keymap is built only when the lambda is called, so key is captured by value.
	return ApplyKeymapChange([key] {
		BKeymap keymap;
		keymap.ResetKey(key, BKeymap::DesktopBase());
		return keymap;
	});
}

void
ResetAllKeys()
{
	// Enter and the close box press the rightmost button: Cancel.
	BAlert* question = new BAlert("Reset All",
		"Reset every key to the desktop's layout?\n\nEvery change is "
		"dropped, as keymap --import does; Edit > Undo brings them back.",
		"Reset All", "Cancel", NULL, B_WIDTH_AS_USUAL, B_EVEN_SPACING,
		B_WARNING_ALERT);
	// Go() gives the index of the button pressed: 0 is Reset All, 1 is Cancel.
	if (question->Go() != 0)
		return;
	ReportKeymapFailure("The keymap could not be reset.",
		KeymapHistory().Change(StartImportDesktopLayout));
}

void
AddUndoShortcuts(BWindow* window)
{
	window->AddShortcut(
		kControlZ, B_CONTROL_KEY, new BMessage(kUndoKeymapChange));
	window->AddShortcut(kControlZ, B_CONTROL_KEY | B_SHIFT_KEY,
		new BMessage(kRedoKeymapChange));
}

bool
UndoOrRedo(uint32 code)
{
	if (code != kUndoKeymapChange && code != kRedoKeymapChange)
		return false;
	const bool undo = code == kUndoKeymapChange;
	const KeymapHistory history;
	ReportKeymapFailure(
		undo ? "Undo" : "Redo", undo ? history.Undo() : history.Redo());
	// Sent even after a failure, once its alert is answered; the true below means only that the
	// code was one of the two.
	TellKeymapWindows();
	return true;
}

void
ReportKeymapFailure(const char* what, const KeymapStatus& status)
{
	if (status.ok)
		return;
	BString text(what);
	text << "\n\n" << status.reason;
	BAlert* alert = new BAlert("Keymap", text.String(), "Ok", NULL, NULL,
		B_WIDTH_AS_USUAL, B_EVEN_SPACING, B_STOP_ALERT);
	alert->Go();
}
