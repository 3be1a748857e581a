// Text from outside (a keymap file, a store) made safe to show on a
// terminal or in an alert: an error line must not carry the bytes that
// retitle a terminal or move its cursor.
#ifndef _ESCAPED_TEXT_H
#define _ESCAPED_TEXT_H

#include "String.h"

namespace BPrivate {

// The text with control characters (C0, DEL, C1) and bytes that are not
// UTF-8 written as \xNN, one per byte, and the backslash as \\; every other
// character as it is.
BString EscapedText(const BString& text);

} // namespace BPrivate

#endif
