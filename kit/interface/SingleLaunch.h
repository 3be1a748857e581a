// A program that runs once per user and display, as a Be application
// launched with B_SINGLE_LAUNCH: a second launch brings the first one's
// window to the front and ends.
#ifndef _SINGLE_LAUNCH_H
#define _SINGLE_LAUNCH_H

#include <String.h>

namespace BPrivate {

// Takes the launch lock of program `name` for this user and the display
// that DISPLAY names ("<name>-<display>.lock" in $XDG_RUNTIME_DIR/<name>,
// else in the config folder's <name>), held until the process ends (once
// per process: the process's record lock goes when any descriptor of
// the file is closed in it). True
// when this process may go on: it holds the lock, or there is no display
// or no lock to take (*note then says why). False when another process
// holds it, after its window titled `title` was asked to the front (*note
// says which process, and whether its window was found).
bool TakeSingleLaunch(const char* name, const char* title, BString* note);

} // namespace BPrivate

#endif
