// Windows reach each other only by messages, found by their title.
#ifndef GUI_BROADCAST_H
#define GUI_BROADCAST_H

#include <SupportDefs.h>

class BMessage;

// Posts a copy of the message to every window of the application whose
// title is exactly `title`, not only the first; how many were sent one.
int32 PostToWindowsTitled(const char* title, BMessage* message);
int32 PostToWindowsTitled(const char* title, uint32 code);
// Every window that shows the keymap ("Key Mapping", "Keyboard") reads it
// again: 'UpLb'.
void TellKeymapWindows();

#endif
