/*
 * Writes one line to standard output per report; DemoLogKeyMessage formats a key message and sends
 * it through DemoLog as well.
 */
#include "DemoLog.h"

#include <AppDefs.h>
#include <Message.h>

#include <cstdarg>
#include <cstdio>
#include <string>

void
DemoLog(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	vprintf(format, args);
	va_end(args);
	putchar('\n');
	// Output to a pipe is buffered in blocks, so without the flush a waiting reader would not see
	// the line yet.
	fflush(stdout);
}

bool
DemoLogKeyMessage(const char* window, const BMessage* message)
{
	const char* kind;
	switch (message->what) {
		case B_KEY_DOWN:
			kind = "key-down";
			break;
		case B_KEY_UP:
			kind = "key-up";
			break;
		case B_UNMAPPED_KEY_DOWN:
			kind = "unmapped-key-down";
			break;
		case B_UNMAPPED_KEY_UP:
			kind = "unmapped-key-up";
			break;
		case B_MODIFIERS_CHANGED:
			kind = "modifiers-changed";
			break;
		default:
			return false;
	}
	std::string key;
	int32 code = 0;
	if (message->FindInt32("key", &code) == B_OK) {
		char text[16];
		snprintf(text, sizeof(text), " key=0x%02x", (unsigned)code);
		key = text;
	}
	// These defaults stand when the message lacks the field, giving "modifiers=0x0" and an empty
	// "bytes=".
	int32 modifiers = 0;
	const char* bytes = "";
	message->FindInt32("modifiers", &modifiers);
	message->FindString("bytes", &bytes);
	std::string hex;
	// The cast keeps bytes above 0x7f from being sign-extended: 0xc3 prints as "c3", not as the
	// start of "ffffffc3".
	for (const char* byte = bytes; *byte != '\0'; byte++) {
		char digits[3];
		snprintf(digits, sizeof(digits), "%02x", (unsigned char)*byte);
		hex += digits;
	}
	DemoLog("%s %s%s modifiers=0x%x bytes=%s", window, kind, key.c_str(),
		(unsigned)modifiers, hex.c_str());
	return true;
}
