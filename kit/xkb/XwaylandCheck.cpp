#include "XwaylandCheck.h"

#include <cstring>

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/xf86vmode.h>

namespace BPrivate {

namespace {

bool
HasExtension(Display* display, const char* name)
{
	int opcode, event, error;
	return XQueryExtension(display, name, &opcode, &event, &error);
}

bool
VidModeModelIsXwayland(Display* display)
{
	XF86VidModeMonitor monitor = {};
	if (!HasExtension(display, "XFree86-VidModeExtension")
		|| !XF86VidModeGetMonitor(display, DefaultScreen(display), &monitor))
		return false;
	bool xwayland =
		monitor.model != nullptr && strcmp(monitor.model, "XWAYLAND") == 0;
	XFree(monitor.vendor);
	XFree(monitor.model);
	XFree(monitor.hsync);
	XFree(monitor.vsync);
	return xwayland;
}

bool
HasXwaylandDevices(Display* display)
{
	if (!HasExtension(display, "XInputExtension"))
		return false;
	int count = 0;
	XDeviceInfo* devices = XListInputDevices(display, &count);
	bool xwayland = false;
	for (int i = 0; i < count && !xwayland; i++) {
		const char* name = devices[i].name;
		xwayland = name != nullptr
			&& (strncmp(name, "xwayland-keyboard", 17) == 0
				|| strncmp(name, "xwayland-pointer", 16) == 0);
	}
	if (devices != nullptr)
		XFreeDeviceList(devices);
	return xwayland;
}

} // namespace

bool
IsXwayland(Display* display)
{
	return HasExtension(display, "XWAYLAND") || VidModeModelIsXwayland(display)
		|| HasXwaylandDevices(display);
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
