// X keycodes in the Be raw key numbering. The X server numbers a key by its
// Linux evdev code + 8 (the evdev rules every X server on Linux uses, Xvfb
// included); kit/input's evdev table gives the Be code. Two Be keys share a
// physical key with another, as a PC keyboard reports them: SysRq is Print
// Screen pressed with a command (Alt) key held, Break is Pause pressed with
// Control held.
#ifndef _X11_KEY_TABLE_H
#define _X11_KEY_TABLE_H

#include <SupportDefs.h>

namespace BPrivate {

// The Be key code of X keycode `keycode` going down while the Be modifier
// bits `modifiers` are held, or -1 when no Be key has it.
int32 XKeycodeToKeyCode(uint32 keycode, uint32 modifiers);

// The X keycode of the physical key that sends Be code `key` (SysRq and
// Break: Print Screen and Pause), or 0 when there is none.
uint32 KeyCodeToXKeycode(uint8 key);

// Moves the 32 bytes of XQueryKeymap (keycode 8·j + i in bit i of byte j)
// into key_info::key_states (key 8·j in the most significant bit of byte j),
// key by key; `modifiers` chooses SysRq and Break as above.
void XKeymapToKeyStates(
	const char xkeys[32], uint32 modifiers, uint8 states[16]);

} // namespace BPrivate

#endif
