/*
 * Interns the atoms in one XInternAtoms call, so a single round trip serves them all, and spreads
 * the results over the fields.
 */
#include "X11Atoms.h"

#include <iterator>

namespace BPrivate {

X11Atoms::X11Atoms(Display* display)
{
	// names and atoms are matched by position, so a new entry goes at the same place in both.
	char* names[] = {(char*)"WM_PROTOCOLS", (char*)"WM_DELETE_WINDOW",
		(char*)"UTF8_STRING", (char*)"_NET_WM_NAME", (char*)"_NET_WM_STATE",
		(char*)"_NET_WM_STATE_MODAL", (char*)"_NET_WM_WINDOW_TYPE",
		(char*)"_NET_WM_WINDOW_TYPE_NORMAL",
		(char*)"_NET_WM_WINDOW_TYPE_DIALOG", (char*)"_MOTIF_WM_HINTS",
		(char*)"_NET_ACTIVE_WINDOW", (char*)"_NET_WM_PID",
		(char*)"_NET_WM_ICON", (char*)"_NET_WORKAREA",
		(char*)"_NET_CURRENT_DESKTOP", (char*)"CLIPBOARD",
		(char*)"_ZORVEL_PASTE"};
	Atom* atoms[] = {&wmProtocols, &wmDeleteWindow, &utf8String, &netWmName,
		&netWmState, &netWmStateModal, &netWmWindowType, &netWmWindowTypeNormal,
		&netWmWindowTypeDialog, &motifWmHints, &netActiveWindow, &netWmPid,
		&netWmIcon, &netWorkArea, &netCurrentDesktop, &clipboard,
		&pasteProperty};
	static_assert(std::size(names) == std::size(atoms));
	Atom values[std::size(names)];
	// False creates an atom that does not exist yet instead of returning None.
	XInternAtoms(display, names, std::size(names), False, values);
	for (size_t i = 0; i < std::size(atoms); i++)
		*atoms[i] = values[i];
}

} // namespace BPrivate
