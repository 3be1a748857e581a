// The names of a keyboard's key types and of their levels (XKB GetNames),
// asked through xcb ahead of the keyboard's map, so that one round trip
// brings both: Xlib's XkbGetNames would wait for a round trip of its own
// after XkbGetMap. Sent with the XKEYBOARD opcode that Xlib has already
// asked for, not through libxcb-xkb, which would ask it again first.
#ifndef _XKB_TYPE_NAMES_REQUEST_H
#define _XKB_TYPE_NAMES_REQUEST_H

struct _XDisplay;
struct _XkbDesc;

namespace BPrivate {

class XkbTypeNamesRequest {
public:
	explicit XkbTypeNamesRequest(_XDisplay* display);
	~XkbTypeNamesRequest();
	XkbTypeNamesRequest(const XkbTypeNamesRequest&) = delete;
	XkbTypeNamesRequest& operator=(const XkbTypeNamesRequest&) = delete;

	// Puts the names into `keyboard` (read since, with its key types), as
	// XkbGetNames does. False when the server refused, or when its types
	// are not those of `keyboard` (a keymap loaded in between). Once.
	[[nodiscard]] bool Take(_XkbDesc* keyboard);

private:
	_XDisplay* fDisplay;
	unsigned int fRequest = 0;
};

} // namespace BPrivate

#endif
