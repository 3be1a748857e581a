// Loading an XKB keymap text into an X display through xkbcomp.
#ifndef _XKBCOMP_LOAD_H
#define _XKBCOMP_LOAD_H

#include <String.h>

namespace BPrivate {

// Runs `xkbcomp -w 0 - <display>` (from PATH, no shell) with the text on its
// standard input and waits for it. xkbcomp compiles the whole text before it
// sends anything, so text it cannot compile leaves the display as it was.
// B_OK when it loaded; otherwise B_ERROR with *error the first line that
// xkbcomp wrote on stderr, or why it could not run.
status_t LoadWithXkbcomp(const BString& text, const char* display,
	BString* error);

}	// namespace BPrivate

#endif
