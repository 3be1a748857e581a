#include "DisplayKeyboard.h"

#include <cstdlib>

#include <X11/XKBlib.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <SystemKeymap.h>

#include "XkbKeymapReader.h"
#include "XkbKeymapWriter.h"
#include "XkbcompLoad.h"

namespace BPrivate {

namespace {

const char* DisplayFromEnvironment()
{
	const char* name = getenv("DISPLAY");
	return name != nullptr ? name : "";
}

bool ImportForSystemKeymap(KeymapData* data)
{
	DisplayKeyboard keyboard;
	BString error;
	return keyboard.HasDisplay() && keyboard.Import(data, &error) == B_OK;
}

}	// namespace

DisplayKeyboard::DisplayKeyboard()
	:
	fName(DisplayFromEnvironment())
{
}

DisplayKeyboard::DisplayKeyboard(const char* displayName)
	:
	fName(displayName)
{
}

// The name ends up as an argument of xkbcomp: one that starts with '-'
// would be taken for an option.
status_t DisplayKeyboard::CheckName(BString* error) const
{
	if (!HasDisplay())
		return B_NO_INIT;
	if (fName.ByteAt(0) == '-') {
		*error = BString("\"") << fName << "\" is not a display name";
		return B_BAD_VALUE;
	}
	return B_OK;
}

// What the new keymap must fit: the server's number of key types and its
// lowest keycode.
status_t DisplayKeyboard::ServerKeyboard(int32* typeCount,
	uint32* minimumKeycode, BString* error) const
{
	int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
	Display* display = XkbOpenDisplay(fName.String(), nullptr, nullptr, &major,
		&minor, &reason);
	if (display == nullptr) {
		if (reason == XkbOD_NonXkbServer)
			*error = BString("display ") << fName << " has no XKEYBOARD extension";
		else
			*error = BString("cannot open display ") << fName;
		return B_ERROR;
	}
	XkbDescPtr keyboard = XkbGetMap(display, XkbKeyTypesMask, XkbUseCoreKbd);
	if (keyboard != nullptr) {
		*typeCount = keyboard->map->num_types;
		*minimumKeycode = keyboard->min_key_code;
		XkbFreeKeyboard(keyboard, 0, True);
	} else
		*error = BString("cannot read the keyboard of display ") << fName;
	XCloseDisplay(display);
	return keyboard != nullptr ? B_OK : B_ERROR;
}

status_t DisplayKeyboard::Apply(const KeymapData& data, BString* error) const
{
	status_t status = CheckName(error);
	XkbKeymapOptions options;
	uint32 serverMinimum = 0;
	if (status == B_OK)
		status = ServerKeyboard(&options.typeCount, &serverMinimum, error);
	if (status != B_OK)
		return status;
	options.minimumKeycode = serverMinimum == 9 ? 8 : 9;
	return LoadWithXkbcomp(WriteXkbKeymap(data, options), fName.String(), error);
}

status_t DisplayKeyboard::Import(KeymapData* data, BString* error) const
{
	status_t status = CheckName(error);
	if (status != B_OK)
		return status;
	xcb_connection_t* connection = xcb_connect(fName.String(), nullptr);
	xkb_context* context = xkb_context_new(xkb_context_flags(
		XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
	xkb_keymap* keymap = nullptr;
	if (xcb_connection_has_error(connection))
		*error = BString("cannot open display ") << fName;
	else if (!xkb_x11_setup_xkb_extension(connection,
			XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
			XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr,
			nullptr))
		*error = BString("display ") << fName << " has no XKEYBOARD extension";
	else {
		keymap = xkb_x11_keymap_new_from_device(context, connection,
			xkb_x11_get_core_keyboard_device_id(connection),
			XKB_KEYMAP_COMPILE_NO_FLAGS);
		if (keymap == nullptr)
			*error = BString("cannot read the keyboard of display ") << fName;
	}
	if (keymap != nullptr)
		ReadXkbKeymap(keymap, data);
	xkb_keymap_unref(keymap);
	xkb_context_unref(context);
	xcb_disconnect(connection);
	return keymap != nullptr ? B_OK : B_ERROR;
}

void DisplayKeyboard::InstallAsImporter()
{
	SetKeymapImporter(ImportForSystemKeymap);
}

}	// namespace BPrivate
