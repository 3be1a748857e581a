#include "XkbKeyUpdater.h"

#include <cstring>

#include <X11/XKBlib.h>

#include <EvdevKeys.h>

#include "DesktopLayout.h"
#include "XkbOverlayWriter.h"

namespace BPrivate {

namespace {

int sServerError = 0;

int
NoteError(Display*, XErrorEvent* event)
{
	sServerError = event->error_code;
	return 0;
}

bool
SameRoles(const KeymapData& a, const KeymapData& b)
{
	return memcmp(a.modifierKeys, b.modifierKeys, sizeof(a.modifierKeys)) == 0;
}

// The index of the server's key type named `name`, or -1.
int
TypeIndex(Display* display, XkbDescPtr keyboard, const char* name)
{
	Atom atom = XInternAtom(display, name, True);
	for (int i = 0; atom != None && i < keyboard->map->num_types; i++) {
		if (keyboard->map->types[i].name == atom)
			return i;
	}
	return -1;
}

// The server's indices of our types, in the order of kOverlayTypeNames.
struct OurTypes {
	int index[2];

	OurTypes(Display* display, XkbDescPtr keyboard)
	{
		for (int i = 0; i < 2; i++)
			index[i] = TypeIndex(display, keyboard, kOverlayTypeNames[i]);
	}

	bool Found() const { return index[0] >= 0 && index[1] >= 0; }

	int Of(const char* name) const
	{
		return strcmp(name, kOverlayTypeNames[0]) == 0 ? index[0] : index[1];
	}

	// Whether the key's first group has one of them: a key changed before,
	// by this process or another.
	bool HeldBy(XkbDescPtr keyboard, int keycode) const
	{
		int type = keyboard->map->key_sym_map[keycode].kt_index[0];
		return type == index[0] || type == index[1];
	}
};

bool
HoldsLevels(
	XkbDescPtr keyboard, int keycode, int type, const OverlayLevels& levels)
{
	if (XkbKeyNumGroups(keyboard, keycode) < 1
		|| keyboard->map->key_sym_map[keycode].kt_index[0] != type)
		return false;
	const KeySym* syms = XkbKeySymsPtr(keyboard, keycode);
	for (int32 level = 0; level < levels.count; level++) {
		if (syms[level] != levels.syms[level])
			return false;
	}
	return true;
}

// Widens the change to take in one more key.
void
TakeKey(unsigned char* first, unsigned char* count, int key)
{
	int last = *count > 0 ? *first + *count - 1 : key;
	int start = *count > 0 && *first < key ? *first : key;
	last = last > key ? last : key;
	*first = start;
	*count = last - start + 1;
}

// Gives the key one of our types in group 1 and the levels; its other
// groups keep their types and symbols.
status_t
SetKey(XkbDescPtr keyboard, int keycode, int type, const OverlayLevels& levels,
	XkbMapChangesRec* changes)
{
	int groups = XkbKeyNumGroups(keyboard, keycode);
	groups = groups > 0 ? groups : 1;
	int types[XkbNumKbdGroups];
	for (int group = 0; group < XkbNumKbdGroups; group++)
		types[group] = keyboard->map->key_sym_map[keycode].kt_index[group];
	types[0] = type;
	if (XkbChangeTypesOfKey(
			keyboard, keycode, groups, XkbGroup1Mask, types, changes)
		!= Success)
		return B_ERROR;
	KeySym* syms = XkbKeySymsPtr(keyboard, keycode);
	for (int32 level = 0; level < levels.count; level++)
		syms[level] = levels.syms[level];
	keyboard->server->c_explicit[keycode] |= XkbExplicitKeyType1Mask;
	changes->changed |= XkbKeySymsMask | XkbExplicitComponentsMask;
	TakeKey(&changes->first_key_sym, &changes->num_key_syms, keycode);
	TakeKey(&changes->first_key_explicit, &changes->num_key_explicit, keycode);
	return B_OK;
}

status_t
UpdateKeys(Display* display, const KeyboardBase& base, const KeymapData& after)
{
	if (!ServerHoldsOverlay(display))
		return B_NOT_ALLOWED;
	// The actions too: a key whose width changes has them resized.
	XkbDescPtr keyboard = XkbGetMap(display,
		XkbKeyTypesMask | XkbKeySymsMask | XkbKeyActionsMask
			| XkbExplicitComponentsMask,
		XkbUseCoreKbd);
	if (keyboard == nullptr
		|| XkbGetNames(display, XkbKeyTypeNamesMask, keyboard) != Success) {
		XkbFreeKeyboard(keyboard, 0, True);
		return B_ERROR;
	}
	OurTypes ours(display, keyboard);
	XkbMapChangesRec changes = {};
	status_t status = ours.Found() ? B_OK : B_NOT_ALLOWED;
	for (int32 i = 0; i < kEvdevKeyCount && status == B_OK; i++) {
		uint8 key = kEvdevKeys[i].key;
		int keycode = kEvdevKeys[i].evdev + kXKeycodeOffset;
		// Keys whose role differs from the base's keep what the whole
		// overlay gave them; the cells of a role's key do not reach X.
		if (keycode > keyboard->max_key_code || RoleOfKey(after, key) != 0
			|| RoleOfKey(base.data, key) != 0)
			continue;
		if (!HasChangedCells(base.data, after, key)
			&& !ours.HeldBy(keyboard, keycode))
			continue;
		OverlayLevels levels = LevelsOfKey(base, after, key, false);
		int type = ours.Of(levels.typeName);
		if (!HoldsLevels(keyboard, keycode, type, levels))
			status = SetKey(keyboard, keycode, type, levels, &changes);
	}
	if (status == B_OK && changes.changed != 0
		&& !XkbChangeMap(display, keyboard, &changes))
		status = B_ERROR;
	XkbFreeKeyboard(keyboard, 0, True);
	return status;
}

} // namespace

status_t
UpdateChangedKeys(const BString& displayName, const KeyboardBase& base,
	const KeymapData& before, const KeymapData& after, BString* error)
{
	if (!base.HasKeysyms() || !SameRoles(before, after))
		return B_NOT_ALLOWED;
	int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
	Display* display = XkbOpenDisplay(
		displayName.String(), nullptr, nullptr, &major, &minor, &reason);
	if (display == nullptr) {
		*error = BString("cannot open display ") << displayName;
		return B_ERROR;
	}
	sServerError = 0;
	XErrorHandler previous = XSetErrorHandler(NoteError);
	status_t status = UpdateKeys(display, base, after);
	XSync(display, False);
	XSetErrorHandler(previous);
	XCloseDisplay(display);
	if (status == B_OK && sServerError != 0)
		status = B_ERROR;
	if (status == B_ERROR) {
		*error = BString("display ")
			<< displayName << " refused the changed keys";
	}
	return status;
}

} // namespace BPrivate
