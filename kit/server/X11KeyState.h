// The keys held on the whole X display, focus or not. While one of the
// program's windows has the focus, every key goes through the display
// thread, which keeps them here from the state X sends with the focus on;
// otherwise they are asked of the server (XQueryKeymap on a connection of
// its own: the display thread's is never touched from another thread).
// Under a lock, so any thread may ask.
#ifndef _X11_KEY_STATE_H
#define _X11_KEY_STATE_H

#include <KeyboardDefs.h>

#include <X11/Xlib.h>

#include <mutex>
#include <string>

namespace BPrivate {

class X11KeyState {
public:
	explicit X11KeyState(const std::string& displayName);
	~X11KeyState();

	X11KeyState(const X11KeyState&) = delete;
	X11KeyState& operator=(const X11KeyState&) = delete;

	// Fills info->key_states; `modifiers` goes into info->modifiers and
	// chooses SysRq and Break (X11KeyTable.h). B_ERROR, and no key held,
	// when the display cannot be reached.
	status_t Query(uint32 modifiers, key_info* info);

	// From the display thread: a window of the program got the focus (the
	// state that X sends right after it is taken), lost it, or saw a key.
	void FocusGained();
	void KeysOnFocus(const char keys[32]);
	void FocusLost();
	void KeyChanged(unsigned int keycode, bool down);

private:
	std::mutex fLock;
	std::string fName;
	Display* fDisplay;
	// fHeld is what the server holds while fKnown.
	bool fAwaitingKeys = false;
	bool fKnown = false;
	char fHeld[32] = {};
};

} // namespace BPrivate

#endif
