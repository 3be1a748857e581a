/*
 * Answers which keys are down by asking the X server over a private connection, opened by the
 * first query and closed by the destructor.
 */
#include "X11KeyState.h"

#include "X11KeyTable.h"

#include <cstring>

namespace BPrivate {

X11KeyState::X11KeyState(const std::string& displayName) :
	fName(displayName),
	fDisplay(nullptr)
{
}

X11KeyState::~X11KeyState()
{
	if (fDisplay != nullptr)
		XCloseDisplay(fDisplay);
}

status_t
X11KeyState::Query(uint32 modifiers, key_info* info)
{
	info->modifiers = modifiers;
	memset(info->key_states, 0, sizeof(info->key_states));
	std::lock_guard<std::mutex> lock(fLock);
	// Opened on first use: most windows never poll the keys.
	if (fDisplay == nullptr)
		fDisplay = XOpenDisplay(fName.c_str());
	// A failed open leaves fDisplay null, so the next call tries again.
	if (fDisplay == nullptr)
		return B_ERROR;
	char keys[32];
	XQueryKeymap(fDisplay, keys);
	XKeymapToKeyStates(keys, modifiers, info->key_states);
	return B_OK;
}

} // namespace BPrivate
