// Whether an X display is Xwayland, whose keyboard the Wayland compositor
// sets: its XWAYLAND extension where it has one (from 23.1 on), otherwise
// what every version has, the model "XWAYLAND" of its VidMode extension and
// its XInput devices named xwayland-keyboard and xwayland-pointer. Its rules
// names then stay the server's defaults, whatever the compositor uses.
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
