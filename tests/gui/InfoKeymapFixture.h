// Keymaps for the details window and modifier chooser suites: the system
// keymap of `keymap -d` with whole lines replaced, loaded with `keymap -l`
// into the test's private store.
#ifndef TESTS_GUI_INFO_KEYMAP_FIXTURE_H
#define TESTS_GUI_INFO_KEYMAP_FIXTURE_H

#include <string>
#include <vector>

#include "common/Files.h"

// Each line replaces the line that starts with the same text up to its
// first '=' ("Key 0x3C =", "LShift ="). Fails the test when a line
// matches nothing or the command fails.
void LoadKeymapWithLines(const std::vector<std::string>& lines);

// What `keymap -d` prints now.
std::string DumpedKeymap();

#endif
