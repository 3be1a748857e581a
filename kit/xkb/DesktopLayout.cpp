/*
 * Turns the keyboard of an X display into a KeyboardBase: a name, a Be keymap and a table of
 * keysyms by key and modifier state. ReadFromDisplay() opens a connection and hands it to
 * ReadThrough(), which collects the display's facts and takes one of three paths: the recorded
 * base, a compile of the rules names, or the server's own keymap. The last two meet in
 * SetKeymap(), which keeps the keymap and fills the base from it. HasMovedFrom() makes the same
 * choice between rules names and server keymap, but compares names alone.
 */
#include "DesktopLayout.h"

#include <cstring>
#include <vector>

#include <X11/XKBlib.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <Digest.h>
#include <EvdevKeys.h>

#include "XkbKeymapReader.h"
#include "XkbStates.h"
#include "XkbWidenedKey.h"
#include "DisplayFacts.h"

#ifndef ZORVEL_XKB_ROOT
#define ZORVEL_XKB_ROOT "/usr/share/X11/xkb"
#endif

namespace BPrivate {

namespace {

// The versions go in as those compiled against, and `reason` tells why an opening failed. Reasons
// other than a missing extension, a version mismatch among them, are reported as a display that
// cannot be opened. The caller closes what it gets.
Display*
OpenWithXkb(const BString& name, BString* error)
{
	int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
	Display* display = XkbOpenDisplay(
		name.String(), nullptr, nullptr, &major, &minor, &reason);
	if (display == nullptr) {
		*error = reason == XkbOD_NonXkbServer
			? BString("display ") << name << " has no XKEYBOARD extension"
			: BString("cannot open display ") << name;
	}
	return display;
}

// A digest of the Be keymap, so that a server keymap has a name that
// changes with what it gives.
BString
DigestName(const KeymapData& data)
{
	return BString("server-keymap=") << Digest(&data, sizeof(data));
}

} // namespace

xkb_context*
NewSystemXkbContext(const char* firstFolder)
{
	xkb_context* context = xkb_context_new(xkb_context_flags(
		XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
	// With the default folders switched off the context starts with no search path, so these
	// appends are the whole of it, searched in the order they are made.
	if (firstFolder != nullptr)
		xkb_context_include_path_append(context, firstFolder);
	xkb_context_include_path_append(context, ZORVEL_XKB_ROOT);
	return context;
}

bool
ServerHoldsOverlay(Display* display)
{
	XkbDescPtr keyboard = XkbGetMap(display, XkbKeyTypesMask, XkbUseCoreKbd);
	bool overlay = false;
	if (keyboard != nullptr
		&& XkbGetNames(display, XkbKeyTypeNamesMask, keyboard) == Success) {
		// A keymap loaded between the two requests leaves the types it
		// does not have unnamed (None, which XGetAtomNames refuses with an
		// error that ends the process); the events of that load bring
		// another reading.
		std::vector<Atom> atoms;
		for (int i = 0; i < keyboard->map->num_types; i++) {
			if (keyboard->map->types[i].name != None)
				atoms.push_back(keyboard->map->types[i].name);
		}
		std::vector<char*> names(atoms.size(), nullptr);
		if (!atoms.empty())
			XGetAtomNames(display, atoms.data(), atoms.size(), names.data());
		// The loop goes on after a match, because the names past it still have to be freed.
		for (char* name : names) {
			overlay = overlay || (name != nullptr && IsWidenedTypeName(name));
			XFree(name);
		}
	}
	// True frees the whole description, whatever the mask of 0 says.
	if (keyboard != nullptr)
		XkbFreeKeyboard(keyboard, 0, True);
	return overlay;
}

DesktopLayout::DesktopLayout()
{
}

DesktopLayout::~DesktopLayout()
{
	// Both calls accept null, which is what a layout holds that took a recorded base and compiled
	// nothing.
	xkb_keymap_unref(fKeymap);
	xkb_context_unref(fContext);
}

xkb_context*
DesktopLayout::Context()
{
	if (fContext == nullptr)
		fContext = NewSystemXkbContext();
	return fContext;
}

status_t
DesktopLayout::ReadFromDisplay(
	const BString& display, const KeyboardBase* recorded, BString* error)
{
	Display* connection = OpenWithXkb(display, error);
	if (connection == nullptr)
		return B_ERROR;
	DisplayFacts facts(connection);
	bool holdsOverlay = ServerHoldsOverlay(connection);
	status_t status =
		ReadThrough(display, facts, holdsOverlay, recorded, error);
	// `facts` outlives the connection here. Its destructor touches the connection only while
	// replies are pending, and ReadThrough() has collected them by now.
	XCloseDisplay(connection);
	return status;
}

status_t
DesktopLayout::ReadThrough(const BString& display, DisplayFacts& facts,
	bool holdsOverlay, const KeyboardBase* recorded, BString* error)
{
	facts.Collect();
	fXwayland = facts.IsXwayland();
	fServerOverlay = holdsOverlay;
	if (!facts.HasRuleNames())
		return ReadServerKeymap(display, error);
	fHasRuleNames = true;
	fRuleNames = facts.RuleNames();
	// A recorded base without keysyms is passed over even under the same name, so that the compile
	// below supplies them.
	if (recorded != nullptr && recorded->HasKeysyms()
		&& recorded->name == fRuleNames.BaseName()) {
		fBase = *recorded;
		return B_OK;
	}
	return Compile(fRuleNames, error);
}

status_t
DesktopLayout::Compile(const XkbRuleNames& names, BString* error)
{
	xkb_rule_names ruleNames = names.ForXkbcommon();
	// Names that fail IsSafe() do not reach libxkbcommon and end in the same error as a layout
	// that does not compile. Either way the return comes before the members are set, so an earlier
	// keymap and base stay.
	xkb_keymap* keymap = names.IsSafe() ? xkb_keymap_new_from_names(
							 Context(), &ruleNames, XKB_KEYMAP_COMPILE_NO_FLAGS)
										: nullptr;
	if (keymap == nullptr) {
		*error = BString("cannot compile the layout ") << names.BaseName();
		return B_ERROR;
	}
	fHasRuleNames = true;
	fRuleNames = names;
	SetKeymap(keymap, names.BaseName());
	return B_OK;
}

status_t
DesktopLayout::ReadServerKeymap(const BString& display, BString* error)
{
	xcb_connection_t* connection = xcb_connect(display.String(), nullptr);
	xkb_keymap* keymap = nullptr;
	if (xcb_connection_has_error(connection))
		*error = BString("cannot open display ") << display;
	else if (!xkb_x11_setup_xkb_extension(connection,
				 XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
				 XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
				 nullptr, nullptr))
		*error = BString("display ")
			<< display << " has no XKEYBOARD extension";
	else {
		// A failed device lookup gives -1, for which the keymap call returns null, so the one
		// check below covers both.
		keymap = xkb_x11_keymap_new_from_device(Context(), connection,
			xkb_x11_get_core_keyboard_device_id(connection),
			XKB_KEYMAP_COMPILE_NO_FLAGS);
		if (keymap == nullptr)
			*error = BString("cannot read the keyboard of display ") << display;
	}
	// xcb_connect() returns an object even when it fails, and that one has to be disconnected too.
	xcb_disconnect(connection);
	if (keymap == nullptr)
		return B_ERROR;
	// The name is a digest of the Be keymap, which exists only once SetKeymap() has filled
	// fBase.data: hence the empty name first and the real one after it.
	SetKeymap(keymap, BString());
	fBase.name = DigestName(fBase.data);
	return B_OK;
}

bool
DesktopLayout::HasMovedFrom(
	const BString& display, const KeyboardBase& recorded)
{
	// Where there are rules names they say all; where there are none
	// (Xwayland) the server's keymap does, which an overlay of ours leaves
	// as recorded (a base recorded under Xwayland is named by its keymap).
	Display* connection = XOpenDisplay(display.String());
	if (connection == nullptr)
		return false;
	DisplayFacts facts(connection);
	facts.Collect();
	XCloseDisplay(connection);
	// The names were copied into `facts`, so they can be read after the connection is closed.
	if (facts.HasRuleNames())
		return !(facts.RuleNames().BaseName() == recorded.name);
	BString error;
	connection = OpenWithXkb(display, &error);
	if (connection == nullptr)
		return false;
	bool overlay = ServerHoldsOverlay(connection);
	XCloseDisplay(connection);
	if (overlay)
		return false;
	DesktopLayout server;
	return server.ReadServerKeymap(display, &error) == B_OK
		&& !(server.Base().name == recorded.name);
}

// Takes over the caller's reference to `keymap` and drops the one held before. The base is reset
// first, so nothing of the previous layout remains in entries that the loop does not write.
void
DesktopLayout::SetKeymap(xkb_keymap* keymap, const BString& name)
{
	xkb_keymap_unref(fKeymap);
	fKeymap = keymap;
	fBase = KeyboardBase{};
	fBase.name = name;
	ReadXkbKeymap(keymap, &fBase.data);
	XkbStates states(keymap);
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		// XKB keycodes on X are evdev codes moved up by a fixed offset of 8: the A key, evdev 30,
		// is looked up as keycode 38.
		xkb_keycode_t code = kEvdevKeys[i].evdev + kXKeycodeOffset;
		for (int32 combination = 0; combination < kStateCount; combination++) {
			fBase.keysyms[kEvdevKeys[i].key][combination] =
				states.Keysym(code, combination);
		}
	}
}

} // namespace BPrivate
