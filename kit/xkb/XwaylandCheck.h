// Whether an X display is Xwayland, whose keyboard the Wayland compositor
// sets (DisplayFacts says how it is told apart). Its rules names then stay
// the server's defaults, whatever the compositor uses.
#ifndef _XWAYLAND_CHECK_H
#define _XWAYLAND_CHECK_H

#include <String.h>

struct _XDisplay;

namespace BPrivate {

bool IsXwayland(_XDisplay* display);
// The same for the display of that name; false when it cannot be opened.
bool IsXwayland(const BString& displayName);

} // namespace BPrivate

#endif
