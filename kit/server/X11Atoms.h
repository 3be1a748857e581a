// The X atoms the backend speaks, interned once per connection.
#ifndef _X11_ATOMS_H
#define _X11_ATOMS_H

#include <X11/Xlib.h>

namespace BPrivate {

struct X11Atoms {
	explicit X11Atoms(Display* display);

	Atom wmProtocols;
	Atom wmDeleteWindow;
	Atom utf8String;
	Atom netWmName;
	Atom netWmState;
	Atom netWmStateModal;
	Atom netWmWindowType;
	Atom netWmWindowTypeNormal;
	Atom netWmWindowTypeDialog;
	Atom motifWmHints;
	Atom netActiveWindow;
	Atom netWmPid;
	Atom netWmIcon;
	Atom netWorkArea;
	Atom netCurrentDesktop;
	// The clipboard, and the property of our window a paste arrives in.
	Atom clipboard;
	Atom pasteProperty;
};

} // namespace BPrivate

#endif
