// Which Be raw key code each Linux evdev key code is. The X server numbers
// its keys evdev + 8 (kXKeycodeOffset); every part of the platform that turns
// a display's key numbers into Be codes, or Be codes into a display keymap,
// goes through this one table. Pure data: nothing here knows X.
#ifndef _EVDEV_KEYS_H
#define _EVDEV_KEYS_H

#include <SupportDefs.h>

namespace BPrivate {

// X keycode = evdev code + kXKeycodeOffset.
const uint32 kXKeycodeOffset = 8;

struct EvdevKey {
	uint16 evdev;
	uint8 key; // the Be raw key code
};

// One entry per Be key that has an evdev code of its own, in ascending
// order of Be code. SysRq (0x7E) and Break (0x7F) have none: evdev reports
// them as the Print Screen and Pause keys they share.
extern const EvdevKey kEvdevKeys[];
extern const int32 kEvdevKeyCount;

// The Be key code of an evdev code, or -1 when no Be key has it.
int32 EvdevToKeyCode(uint32 evdev);

// The evdev code of a Be key code, or 0 when it has none.
uint32 KeyCodeToEvdev(uint8 key);

} // namespace BPrivate

#endif
