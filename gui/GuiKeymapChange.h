// The last steps of every keymap change, and what the user sees when a step
// of a keymap command fails.
#ifndef GUI_KEYMAP_CHANGE_H
#define GUI_KEYMAP_CHANGE_H

#include "model/keymap_commands.h"

class BKeymap;

// Writes the changed snapshot and loads the file just written. A write that
// failed is never followed by a load.
KeymapStatus ApplyKeymapChange(BKeymap& keymap);

// Shows an alert naming what failed and why; does nothing on success.
void ReportKeymapFailure(const char* what, const KeymapStatus& status);

#endif
