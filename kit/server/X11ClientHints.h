// What every window tells the window manager about the program behind it:
// WM_CLASS (which desktop entry it belongs to: StartupWMClass), the host and
// process (WM_CLIENT_MACHINE, _NET_WM_PID: to end a program that hangs) and
// the icon (_NET_WM_ICON). The same for all windows, so made once.
#ifndef _X11_CLIENT_HINTS_H
#define _X11_CLIENT_HINTS_H

#include <string>
#include <vector>

namespace BPrivate {

struct X11ClientHints {
	// From the process: its name, its host and its id, and the icon the
	// program set (AppIcon.h).
	X11ClientHints();

	// WM_CLASS. The program's own name as it was started (argv[0]'s last
	// part, as ICCCM has it), so the layer needs no name of its own; the
	// class is the same with a capital first letter, as GTK makes it:
	// ("zorvel", "Zorvel").
	std::string resourceName;
	std::string resourceClass;
	std::string host;
	long pid;
	// _NET_WM_ICON: per size its width, its height and its pixels as
	// 0xAARRGGBB, rows top down; empty without an icon.
	std::vector<unsigned long> icon;
};

} // namespace BPrivate

#endif
