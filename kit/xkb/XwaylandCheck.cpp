/*
 * Decides through DisplayFacts, collected on the caller's connection or, given a name, on one
 * opened and closed for that question alone.
 */
#include "XwaylandCheck.h"

#include <X11/Xlib.h>

#include "DisplayFacts.h"

namespace BPrivate {

bool
IsXwayland(Display* display)
{
	DisplayFacts facts(display);
	facts.Collect();
	return facts.IsXwayland();
}

bool
IsXwayland(const BString& displayName)
{
	Display* display = XOpenDisplay(displayName.String());
	if (display == nullptr)
		return false;
	bool xwayland = IsXwayland(display);
	XCloseDisplay(display);
	return xwayland;
}

} // namespace BPrivate
