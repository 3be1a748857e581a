// The last steps of every keymap change, what the user sees when a step of
// a keymap command fails, and Undo and Redo over the changes.
#ifndef GUI_KEYMAP_CHANGE_H
#define GUI_KEYMAP_CHANGE_H

#include <functional>

#include <SupportDefs.h>

#include "model/keymap_commands.h"

class BKeymap;
class BWindow;

// The codes of Undo and Redo, in the main window's Edit menu and the
// dialogs' shortcuts.
const uint32 kUndoKeymapChange = 'mnun';
const uint32 kRedoKeymapChange = 'mnrd';

// Writes the changed snapshot and loads the file just written, as one step
// of the history. A write that failed is never followed by a load.
[[nodiscard]] KeymapStatus ApplyKeymapChange(BKeymap& keymap);
// The same for the snapshot that `edited` takes and changes, which it does
// while the command starts (StartEditedLoad): a window's own change.
[[nodiscard]] KeymapStatus ApplyKeymapChange(
	const std::function<BKeymap()>& edited);
// Loads the backup taken at start, as one step of the history.
[[nodiscard]] KeymapStatus RestoreKeymapBackup();
// Gives the key its cells and role of the desktop's layout, as one step.
[[nodiscard]] KeymapStatus ResetKeymapKey(int key);
// Asks first; then makes the desktop's layout the system keymap, as one
// step, and says by an alert when it cannot.
void ResetAllKeys();

// Ctrl+Z undoes and Ctrl+Shift+Z redoes in `window`, which hands the codes
// to UndoOrRedo.
void AddUndoShortcuts(BWindow* window);
// For kUndoKeymapChange or kRedoKeymapChange: undoes or redoes, says by
// an alert when it cannot, has every "Key Mapping" window read the keymap
// again and returns true. False for any other code.
bool UndoOrRedo(uint32 code);

// Shows an alert naming what failed and why; does nothing on success.
void ReportKeymapFailure(const char* what, const KeymapStatus& status);

#endif
