/*
 * Finishes a keymap change by handing the result of the dump straight to the loader, and shows a
 * failed status in a stop alert.
 */
#include "gui/GuiKeymapChange.h"

#include <Alert.h>
#include <String.h>

#include "model/keymap.h"

KeymapStatus
ApplyKeymapChange(BKeymap& keymap)
{
	return LoadKeymapFile(keymap.DumpToFile());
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
