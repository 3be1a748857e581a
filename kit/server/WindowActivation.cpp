#include "WindowActivation.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>
#include <unistd.h>

#include <OS.h>

#include "X11Atoms.h"

namespace BPrivate {

namespace {

// Client windows sit under the root, or one or two frames deep under a
// reparenting window manager.
const int kSearchDepth = 3;
const int kPollMs = 50;

// Windows come and go while the tree is walked (a first launch that is
// closing takes its own with it): a request on one that is gone fails,
// which only means it is not the window sought. Xlib's own handler would
// end the process.
int
IgnoreErrors(Display*, XErrorEvent*)
{
	return 0;
}

bool
IsWindowOf(Display* display, const X11Atoms& atoms, Window window, pid_t pid,
	const char* title)
{
	Atom type;
	int format;
	unsigned long count, after;
	unsigned char* data = nullptr;
	bool ours = XGetWindowProperty(display, window, atoms.netWmPid, 0, 1, False,
					XA_CARDINAL, &type, &format, &count, &after, &data)
			== Success
		&& data != nullptr && format == 32 && count == 1
		&& (pid_t) * (unsigned long*)data == pid;
	if (data != nullptr)
		XFree(data);
	char* name = nullptr;
	ours = ours && XFetchName(display, window, &name) != 0 && name != nullptr
		&& strcmp(name, title) == 0;
	if (name != nullptr)
		XFree(name);
	return ours;
}

Window
FindWindow(Display* display, const X11Atoms& atoms, Window parent, int depth,
	pid_t pid, const char* title)
{
	Window root, parentOut, *children = nullptr;
	unsigned int count = 0;
	if (XQueryTree(display, parent, &root, &parentOut, &children, &count) == 0)
		return 0;
	Window found = 0;
	for (unsigned int i = 0; i < count && found == 0; i++) {
		if (IsWindowOf(display, atoms, children[i], pid, title))
			found = children[i];
		else if (depth > 1)
			found =
				FindWindow(display, atoms, children[i], depth - 1, pid, title);
	}
	if (children != nullptr)
		XFree(children);
	return found;
}

void
Activate(Display* display, const X11Atoms& atoms, Window window)
{
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = window;
	event.xclient.message_type = atoms.netActiveWindow;
	event.xclient.format = 32;
	event.xclient.data.l[0] = 2; // asked for by the user, as a pager does
	event.xclient.data.l[1] = CurrentTime;
	XSendEvent(display, DefaultRootWindow(display), False,
		SubstructureRedirectMask | SubstructureNotifyMask, &event);
	XRaiseWindow(display, window);
	XSync(display, False);
}

} // namespace

bool
ActivateWindowOf(pid_t pid, const char* title, int timeoutMs)
{
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return false;
	const XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
	const X11Atoms atoms(display);
	const bigtime_t deadline = system_time() + bigtime_t(timeoutMs) * 1000;
	Window window = 0;
	for (;;) {
		window = FindWindow(display, atoms, DefaultRootWindow(display),
			kSearchDepth, pid, title);
		if (window != 0 || system_time() >= deadline)
			break;
		usleep(kPollMs * 1000);
	}
	if (window != 0)
		Activate(display, atoms, window);
	XCloseDisplay(display);
	XSetErrorHandler(previous);
	return window != 0;
}

} // namespace BPrivate
