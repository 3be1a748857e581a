// Keymap values for the xkb suites: entries from bytes, the default keymap,
// and the comparison of what an X display can hold.
#ifndef _KEYMAP_FIXTURES_H
#define _KEYMAP_FIXTURES_H

#include <string>

#include <KeymapData.h>

BPrivate::KeymapEntry Entry(const char* bytes, uint8 length);
BPrivate::KeymapEntry Entry(const char* utf8);

// Parses keymap source text; a failure fails the test.
BPrivate::KeymapData Parse(const std::string& text);
BPrivate::KeymapData DefaultKeymap();

// Tables 1-8 and the roles: the control table is X's own, and keys with no
// X keycode (SysRq, Break, the unused codes) cannot reach a display.
void ExpectSameOnDisplay(
	const BPrivate::KeymapData& actual, const BPrivate::KeymapData& expected);

#endif
