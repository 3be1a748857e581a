#include "KeyClient.h"

#include <chrono>
#include <clocale>
#include <poll.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

namespace {

const unsigned kF1Keycode = 67; // evdev KEY_F1 + 8
const int kWaitMs = 5000;

} // namespace

KeyClient::KeyClient(const std::string& display)
{
	setlocale(LC_CTYPE, "C.UTF-8");
	XSetLocaleModifiers("@im=none");
	fDisplay = XOpenDisplay(display.c_str());
	if (fDisplay == nullptr)
		return;
	fWindow = XCreateSimpleWindow(
		fDisplay, DefaultRootWindow(fDisplay), 0, 0, 100, 100, 0, 0, 0);
	XSelectInput(fDisplay, fWindow,
		KeyPressMask | StructureNotifyMask | FocusChangeMask);
	XSelectInput(fDisplay, DefaultRootWindow(fDisplay), PropertyChangeMask);
	XMapWindow(fDisplay, fWindow);
	for (XEvent event; NextEvent(&event) && event.type != MapNotify;) {
	}
	if (!WaitForFocus())
		return;
	fInputMethod = XOpenIM(fDisplay, nullptr, nullptr, nullptr);
	if (fInputMethod != nullptr) {
		fInputContext = XCreateIC(fInputMethod, XNInputStyle,
			XIMPreeditNothing | XIMStatusNothing, XNClientWindow, fWindow,
			nullptr);
	}
	// Type once, so that Xlib holds the display's keymap from now on, as a
	// client that has been running for a while does; the first lookup asks
	// for the keyboard's notices, which must reach the server before a load.
	fTyped = Type(kF1Keycode) != kNoKeyPress;
	XSync(fDisplay, False);
}

KeyClient::~KeyClient()
{
	if (fInputContext != nullptr)
		XDestroyIC(fInputContext);
	if (fInputMethod != nullptr)
		XCloseIM(fInputMethod);
	if (fDisplay != nullptr)
		XCloseDisplay(fDisplay);
}

void
KeyClient::Focus()
{
	XRaiseWindow(fDisplay, fWindow);
	XSetInputFocus(fDisplay, fWindow, RevertToParent, CurrentTime);
	XSync(fDisplay, False);
}

// Without a window manager the focus is ours to set. With one (weston's
// for Xwayland) it is the manager's to give: it names the window it made
// active on the root, then sets the focus, and a focus set before then is
// taken back (to None) when it activates, so keys typed meanwhile are lost.
bool
KeyClient::WaitForFocus()
{
	const bool managed = RootWindowProperty("_NET_SUPPORTING_WM_CHECK") != 0;
	if (!managed)
		Focus();
	const auto end =
		std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
	for (XEvent event;;) {
		Window focus;
		int revert;
		XGetInputFocus(fDisplay, &focus, &revert);
		if (focus == fWindow
			&& (!managed
				|| RootWindowProperty("_NET_ACTIVE_WINDOW") == fWindow))
			return true;
		if (std::chrono::steady_clock::now() >= end || !NextEvent(&event))
			return false;
	}
}

// The window a root property of type WINDOW names, or 0.
Window
KeyClient::RootWindowProperty(const char* name)
{
	Atom type;
	int format;
	unsigned long count, left;
	unsigned char* data = nullptr;
	Window window = 0;
	if (XGetWindowProperty(fDisplay, DefaultRootWindow(fDisplay),
			XInternAtom(fDisplay, name, False), 0, 1, False, XA_WINDOW, &type,
			&format, &count, &left, &data)
			== Success
		&& type == XA_WINDOW && format == 32 && count == 1)
		window = *reinterpret_cast<Window*>(data);
	XFree(data);
	return window;
}

void
KeyClient::Tap(unsigned keycode)
{
	XTestFakeKeyEvent(fDisplay, keycode, True, CurrentTime);
	XTestFakeKeyEvent(fDisplay, keycode, False, CurrentTime);
}

bool
KeyClient::NextEvent(XEvent* event)
{
	pollfd ready = {ConnectionNumber(fDisplay), POLLIN, 0};
	// XPending flushes the requests and counts events Xlib has already read, which poll() on the
	// socket would miss.
	while (XPending(fDisplay) == 0) {
		if (poll(&ready, 1, 5000) != 1)
			return false;
	}
	XNextEvent(fDisplay, event);
	return true;
}

std::string
KeyClient::Type(unsigned keycode, const std::vector<unsigned>& held,
	const std::vector<unsigned>& locks)
{
	for (unsigned lock : locks)
		Tap(lock);
	for (unsigned key : held)
		XTestFakeKeyEvent(fDisplay, key, True, CurrentTime);
	Tap(keycode);
	for (auto key = held.rbegin(); key != held.rend(); key++)
		XTestFakeKeyEvent(fDisplay, *key, False, CurrentTime);
	for (unsigned lock : locks)
		Tap(lock);
	XSync(fDisplay, False);
	for (XEvent event; NextEvent(&event);) {
		if (event.type == MappingNotify)
			XRefreshKeyboardMapping(&event.xmapping);
		if (event.type != KeyPress || event.xkey.keycode != keycode)
			continue;
		char text[64];
		KeySym keysym;
		Status status;
		int length = Xutf8LookupString(
			fInputContext, &event.xkey, text, sizeof(text), &keysym, &status);
		return std::string(text, length > 0 ? length : 0);
	}
	return kNoKeyPress;
}

void
KeyClient::LockGroup(unsigned group)
{
	XkbLockGroup(fDisplay, XkbUseCoreKbd, group);
	XSync(fDisplay, False);
}

unsigned
KeyClient::Group()
{
	XkbStateRec state;
	XkbGetState(fDisplay, XkbUseCoreKbd, &state);
	return state.group;
}
