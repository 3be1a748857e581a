/*
 * Translates between X keycodes and Be key codes by way of evdev codes; the shared keys are
 * swapped in after the lookup one way and swapped out before it the other way.
 */
#include "X11KeyTable.h"

#include <EvdevKeys.h>
#include <KeyCodes.h>
#include <KeyboardDefs.h>

#include <cstring>

namespace BPrivate {

namespace {

// A Be key reached through another key with a modifier held.
struct SharedKey {
	uint8 base;
	uint32 modifier;
	uint8 key;
};

const SharedKey kSharedKeys[] = {{kKeyPrintScreen, B_COMMAND_KEY, kKeySysRq},
	{kKeyPause, B_CONTROL_KEY, kKeyBreak}};

} // namespace

int32
XKeycodeToKeyCode(uint32 keycode, uint32 modifiers)
{
	// The subtraction is unsigned: a smaller keycode would wrap round to a huge evdev code.
	if (keycode < kXKeycodeOffset)
		return -1;
	int32 key = EvdevToKeyCode(keycode - kXKeycodeOffset);
	for (const SharedKey& shared : kSharedKeys) {
		if (key == shared.base && (modifiers & shared.modifier) != 0)
			return shared.key;
	}
	return key;
}

uint32
KeyCodeToXKeycode(uint8 key)
{
	for (const SharedKey& shared : kSharedKeys) {
		if (key == shared.key)
			key = shared.base;
	}
	uint32 evdev = KeyCodeToEvdev(key);
	return evdev != 0 ? evdev + kXKeycodeOffset : 0;
}

void
XKeymapToKeyStates(const char xkeys[32], uint32 modifiers, uint8 states[16])
{
	memset(states, 0, 16);
	for (uint32 keycode = 0; keycode < 256; keycode++) {
		if ((xkeys[keycode / 8] >> (keycode % 8) & 1) == 0)
			continue;
		int32 key = XKeycodeToKeyCode(keycode, modifiers);
		// Key 10, for example, sets 0x80 >> 2 = 0x20 in byte 1.
		if (key >= 0)
			states[key / 8] |= 0x80 >> (key % 8);
	}
}

} // namespace BPrivate
