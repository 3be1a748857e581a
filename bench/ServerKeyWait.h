// Waits, on a connection of its own, until the X server's keyboard gives a
// key a keysym (first group, first level): the moment a change reaches the
// programs on the display. Woken by the server's XkbMapNotify, so it adds
// no polling of its own to what it times.
#ifndef SERVER_KEY_WAIT_H
#define SERVER_KEY_WAIT_H

#include <chrono>
#include <poll.h>
#include <string>

#include <X11/XKBlib.h>

class ServerKeyWait {
public:
	explicit ServerKeyWait(const std::string& display)
	{
		int major = XkbMajorVersion, minor = XkbMinorVersion;
		fDisplay = XkbOpenDisplay(
			display.c_str(), nullptr, nullptr, &major, &minor, nullptr);
		if (fDisplay != nullptr)
			XkbSelectEvents(
				fDisplay, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
	}

	~ServerKeyWait()
	{
		if (fDisplay != nullptr)
			XCloseDisplay(fDisplay);
	}

	ServerKeyWait(const ServerKeyWait&) = delete;
	ServerKeyWait& operator=(const ServerKeyWait&) = delete;

	bool IsOpen() const { return fDisplay != nullptr; }

	// Whether the key gives `sym` now.
	bool Holds(unsigned keycode, KeySym sym)
	{
		XkbDescPtr keyboard = XkbGetMap(
			fDisplay, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
		bool holds = keyboard != nullptr
			&& XkbKeyNumGroups(keyboard, keycode) > 0
			&& XkbKeySymEntry(keyboard, keycode, 0, 0) == sym;
		XkbFreeKeyboard(keyboard, 0, True);
		return holds;
	}

	// True once the key gives `sym`, false after `timeoutMs`.
	bool WaitFor(unsigned keycode, KeySym sym, int timeoutMs = 5000)
	{
		const auto end = std::chrono::steady_clock::now()
			+ std::chrono::milliseconds(timeoutMs);
		while (!Holds(keycode, sym)) {
			const auto left =
				std::chrono::duration_cast<std::chrono::milliseconds>(
					end - std::chrono::steady_clock::now());
			if (left.count() <= 0)
				return false;
			pollfd ready = {ConnectionNumber(fDisplay), POLLIN, 0};
			if (XPending(fDisplay) == 0)
				poll(&ready, 1, int(left.count()));
			while (XPending(fDisplay) > 0) {
				XEvent event;
				XNextEvent(fDisplay, &event);
			}
		}
		return true;
	}

private:
	Display* fDisplay = nullptr;
};

#endif
