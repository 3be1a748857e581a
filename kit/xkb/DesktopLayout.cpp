#include "DesktopLayout.h"

#include <cstring>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <Digest.h>
#include <EvdevKeys.h>

#include "XkbKeymapReader.h"
#include "XkbStates.h"
#include "XkbWidenedKey.h"
#include "XwaylandCheck.h"

#ifndef ZORVEL_XKB_ROOT
#define ZORVEL_XKB_ROOT "/usr/share/X11/xkb"
#endif

namespace BPrivate {

namespace {

struct DisplayFacts {
	bool xwayland = false;
	bool serverIsOverlay = false;
	bool hasRuleNames = false;
	XkbRuleNames names;
};

// The five NUL-separated strings of _XKB_RULES_NAMES.
bool
ReadRuleNames(Display* display, XkbRuleNames* names)
{
	Atom property = XInternAtom(display, "_XKB_RULES_NAMES", True);
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* value = nullptr;
	if (property == None
		|| XGetWindowProperty(display, DefaultRootWindow(display), property, 0,
			   1024, False, XA_STRING, &type, &format, &count, &after, &value)
			!= Success
		|| value == nullptr)
		return false;
	BString* fields[] = {&names->rules, &names->model, &names->layout,
		&names->variant, &names->options};
	const char* position = (const char*)value;
	const char* end = position + count;
	for (BString* field : fields) {
		const char* fieldEnd =
			(const char*)memchr(position, '\0', end - position);
		if (fieldEnd == nullptr)
			fieldEnd = end;
		field->SetTo(position, fieldEnd - position);
		position = fieldEnd < end ? fieldEnd + 1 : end;
	}
	XFree(value);
	return format == 8 && names->IsSafe();
}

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

void
ReadDisplayFacts(Display* display, bool holdsOverlay, DisplayFacts* facts)
{
	facts->xwayland = IsXwayland(display);
	facts->serverIsOverlay = holdsOverlay;
	facts->hasRuleNames =
		!facts->xwayland && ReadRuleNames(display, &facts->names);
}

status_t
ReadDisplayFacts(const BString& name, DisplayFacts* facts, BString* error)
{
	Display* display = OpenWithXkb(name, error);
	if (display == nullptr)
		return B_ERROR;
	ReadDisplayFacts(display, ServerHoldsOverlay(display), facts);
	XCloseDisplay(display);
	return B_OK;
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
		for (char* name : names) {
			overlay = overlay || (name != nullptr && IsWidenedTypeName(name));
			XFree(name);
		}
	}
	if (keyboard != nullptr)
		XkbFreeKeyboard(keyboard, 0, True);
	return overlay;
}

DesktopLayout::DesktopLayout() :
	fContext(NewSystemXkbContext())
{
}

DesktopLayout::~DesktopLayout()
{
	xkb_keymap_unref(fKeymap);
	xkb_context_unref(fContext);
}

status_t
DesktopLayout::ReadFromDisplay(
	const BString& display, const KeyboardBase* recorded, BString* error)
{
	Display* connection = OpenWithXkb(display, error);
	if (connection == nullptr)
		return B_ERROR;
	status_t status = ReadThrough(
		display, connection, ServerHoldsOverlay(connection), recorded, error);
	XCloseDisplay(connection);
	return status;
}

status_t
DesktopLayout::ReadThrough(const BString& display, Display* connection,
	bool holdsOverlay, const KeyboardBase* recorded, BString* error)
{
	DisplayFacts facts;
	ReadDisplayFacts(connection, holdsOverlay, &facts);
	fXwayland = facts.xwayland;
	fServerOverlay = facts.serverIsOverlay;
	if (!facts.hasRuleNames)
		return ReadServerKeymap(display, error);
	fHasRuleNames = true;
	fRuleNames = facts.names;
	if (recorded != nullptr && recorded->HasKeysyms()
		&& recorded->name == facts.names.BaseName()) {
		fBase = *recorded;
		return B_OK;
	}
	return Compile(fRuleNames, error);
}

status_t
DesktopLayout::Compile(const XkbRuleNames& names, BString* error)
{
	xkb_rule_names ruleNames = names.ForXkbcommon();
	xkb_keymap* keymap = names.IsSafe() ? xkb_keymap_new_from_names(
							 fContext, &ruleNames, XKB_KEYMAP_COMPILE_NO_FLAGS)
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
		keymap = xkb_x11_keymap_new_from_device(fContext, connection,
			xkb_x11_get_core_keyboard_device_id(connection),
			XKB_KEYMAP_COMPILE_NO_FLAGS);
		if (keymap == nullptr)
			*error = BString("cannot read the keyboard of display ") << display;
	}
	xcb_disconnect(connection);
	if (keymap == nullptr)
		return B_ERROR;
	SetKeymap(keymap, BString());
	fBase.name = DigestName(fBase.data);
	return B_OK;
}

bool
DesktopLayout::HasMovedFrom(
	const BString& display, const KeyboardBase& recorded)
{
	// Where the rules names are still those the base was recorded with,
	// they say all (a base recorded under Xwayland is named by its keymap).
	Display* connection = XOpenDisplay(display.String());
	if (connection == nullptr)
		return false;
	XkbRuleNames names;
	bool hasNames = ReadRuleNames(connection, &names);
	bool same = hasNames && names.BaseName() == recorded.name;
	bool moved = !same && hasNames && !BPrivate::IsXwayland(connection);
	XCloseDisplay(connection);
	if (same || moved)
		return moved;
	DisplayFacts facts;
	BString error;
	if (ReadDisplayFacts(display, &facts, &error) != B_OK)
		return false;
	if (facts.hasRuleNames)
		return !(facts.names.BaseName() == recorded.name);
	if (facts.serverIsOverlay)
		return false;
	DesktopLayout server;
	return server.ReadServerKeymap(display, &error) == B_OK
		&& !(server.Base().name == recorded.name);
}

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
		xkb_keycode_t code = kEvdevKeys[i].evdev + kXKeycodeOffset;
		for (int32 combination = 0; combination < kStateCount; combination++) {
			fBase.keysyms[kEvdevKeys[i].key][combination] =
				states.Keysym(code, combination);
		}
	}
}

} // namespace BPrivate
