/*
 * Answers which keys are held, either from a keymap kept up to date by key events or by asking the
 * server. FocusGained arms it, the next KeysOnFocus fills the map, KeyChanged then edits it, and
 * FocusLost sends Query back to the server. One lock covers the map, its flags and the lazily
 * opened connection.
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
	if (fKnown) {
		XKeymapToKeyStates(fHeld, modifiers, info->key_states);
		return B_OK;
	}
	// Opened on first use: most windows never poll the keys.
	if (fDisplay == nullptr)
		fDisplay = XOpenDisplay(fName.c_str());
	if (fDisplay == nullptr)
		return B_ERROR;
	char keys[32];
	XQueryKeymap(fDisplay, keys);
	XKeymapToKeyStates(keys, modifiers, info->key_states);
	return B_OK;
}

void
X11KeyState::FocusGained()
{
	std::lock_guard<std::mutex> lock(fLock);
	fAwaitingKeys = true;
}

void
X11KeyState::KeysOnFocus(const char keys[32])
{
	std::lock_guard<std::mutex> lock(fLock);
	// Only the first keymap after FocusGained counts; a later one must not overwrite what
	// KeyChanged has recorded since.
	if (!fAwaitingKeys)
		return;
	fAwaitingKeys = false;
	fKnown = true;
	memcpy(fHeld, keys, sizeof(fHeld));
	// Xlib leaves the byte of key codes 0-7, which no key has, unset.
	fHeld[0] = 0;
}

void
X11KeyState::FocusLost()
{
	std::lock_guard<std::mutex> lock(fLock);
	fAwaitingKeys = false;
	fKnown = false;
}

void
X11KeyState::KeyChanged(unsigned int keycode, bool down)
{
	std::lock_guard<std::mutex> lock(fLock);
	// Keycode 38 is bit 6 of byte 4.
	const char bit = (char)(1 << (keycode % 8));
	char& byte = fHeld[keycode / 8 % 32];
	byte = down ? (char)(byte | bit) : (char)(byte & ~bit);
}

} // namespace BPrivate
