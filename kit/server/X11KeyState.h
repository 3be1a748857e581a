// The keys held on the whole X display, focus or not: XQueryKeymap on a
// connection of its own (the display thread's is never touched from another
// thread), under a lock, so any thread may ask.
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

private:
	std::mutex fLock;
	std::string fName;
	Display* fDisplay;
};

} // namespace BPrivate

#endif
