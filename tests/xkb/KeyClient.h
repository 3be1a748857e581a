// An Xlib client with a focused window that reads its own KeyPress events,
// the way an already-running program on the display sees the keyboard, and
// presses keys through XTest by X keycode.
#ifndef _KEY_CLIENT_H
#define _KEY_CLIENT_H

#include <string>
#include <vector>

#include <X11/Xlib.h>

class KeyClient {
public:
	explicit KeyClient(const std::string& display);
	~KeyClient();

	// Whether it has the focus and its first key press came (a key that
	// did not come types kNoKeyPress).
	bool IsOpen() const { return fInputContext != nullptr && fTyped; }
	static constexpr const char* kNoKeyPress = "(no key press)";
	// Takes the keyboard focus back (it has it from its start).
	void Focus();

	// Taps each of `locks` (Caps Lock, Num Lock), holds `held` down in
	// order, presses and releases `keycode`, lets the held keys go, taps the
	// locks again, and gives the UTF-8 text of the KeyPress of `keycode`
	// (Xutf8LookupString).
	std::string Type(unsigned keycode, const std::vector<unsigned>& held = {},
		const std::vector<unsigned>& locks = {});

	// Locks group `group` (0-based) through XKB, as a layout switch
	// does, and tells which group is locked now.
	void LockGroup(unsigned group);
	unsigned Group();

private:
	bool WaitForFocus();
	Window RootWindowProperty(const char* name);
	void Tap(unsigned keycode);
	bool NextEvent(XEvent* event);

	Display* fDisplay = nullptr;
	Window fWindow = 0;
	XIM fInputMethod = nullptr;
	XIC fInputContext = nullptr;
	bool fTyped = false;
};

#endif
