// The demo reports what reaches it, one line on standard output each, so
// that an end-to-end test can read it.
#ifndef _DEMO_LOG_H
#define _DEMO_LOG_H

class BMessage;

void DemoLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "main key-down key=0x3c modifiers=0x0 bytes=61" and the like for the key
// messages (a modifiers change names no key); false for any other message.
bool DemoLogKeyMessage(const char* window, const BMessage* message);

#endif
