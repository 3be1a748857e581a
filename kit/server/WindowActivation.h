// Bringing another process's window on the display to the front, for a
// program that runs once per user and display.
#ifndef _WINDOW_ACTIVATION_H
#define _WINDOW_ACTIVATION_H

#include <sys/types.h>

namespace BPrivate {

// Waits up to `timeoutMs` for a top-level window of process `pid` titled
// `title` on the display that DISPLAY names, and asks the window manager to
// activate it (and raises it where there is none). Uses a connection of
// its own. True when the window was found and asked.
bool ActivateWindowOf(pid_t pid, const char* title, int timeoutMs);

} // namespace BPrivate

#endif
