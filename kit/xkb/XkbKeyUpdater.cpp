#include "XkbKeyUpdater.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <X11/XKBlib.h>
#include <X11/Xlib-xcb.h>

#include <Digest.h>
#include <EvdevKeys.h>

#include "DisplayFacts.h"
#include "XkbKeysyms.h"
#include "XkbOverlayWriter.h"
#include "XkbRoles.h"
#include "XkbTypeNamesRequest.h"
#include "XkbWidenedKey.h"

namespace BPrivate {

namespace {

// The highest X input device id that can hold a keyboard of its own, and
// how many free ids in a row end the search for keyboards.
const int kLastDeviceId = 127;
const int kFreeDeviceIds = 8;

int sServerError = 0;
// The errors of the requests from sIgnoredFrom to before sIgnoredTo are
// expected (sent to devices that may not be keyboards) and ignored.
unsigned long sIgnoredFrom = 0, sIgnoredTo = 0;

int
NoteError(Display*, XErrorEvent* event)
{
	if (event->serial < sIgnoredFrom || event->serial >= sIgnoredTo)
		sServerError = event->error_code;
	return 0;
}

void
IgnoreErrorsFrom(Display* display)
{
	sIgnoredFrom = NextRequest(display);
	sIgnoredTo = ~0UL;
}

void
IgnoreErrorsUntil(Display* display)
{
	sIgnoredTo = NextRequest(display);
}

// What another program's change of the keyboard announces (the watcher
// wakes for the same): a new keyboard (a keymap loaded, a device's keymap
// taken on) or a change of its map. They are the only XKB events the
// connection gets, and Xlib gives some of them as core MappingNotify.
const unsigned long kKeyboardNotices =
	XkbNewKeyboardNotifyMask | XkbMapNotifyMask;

const unsigned kMapParts = XkbKeyTypesMask | XkbKeySymsMask | XkbKeyActionsMask
	| XkbExplicitComponentsMask | XkbModifierMapMask;

bool
TypesNothing(const XkbKeyChange& change)
{
	if (change.takesRole)
		return false;
	for (KeySym sym : change.tableSyms) {
		if (sym != NoSymbol && sym != XKB_KEY_VoidSymbol)
			return false;
	}
	return true;
}

int
KeyboardGroups(XkbDescPtr keyboard)
{
	int groups = 1;
	for (int code = keyboard->min_key_code; code <= keyboard->max_key_code;
		 code++)
		groups = std::max(groups, int(XkbKeyNumGroups(keyboard, code)));
	return groups;
}

// The texts of atoms (none of them None) in two halves, so that the
// replies can come back while other work is done.
std::vector<unsigned int>
AskAtomNames(Display* display, const std::vector<Atom>& atoms)
{
	xcb_connection_t* connection = XGetXCBConnection(display);
	std::vector<unsigned int> requests;
	for (Atom atom : atoms)
		requests.push_back(xcb_get_atom_name(connection, atom).sequence);
	xcb_flush(connection);
	return requests;
}

std::vector<std::string>
TakeAtomNames(Display* display, const std::vector<unsigned int>& requests)
{
	xcb_connection_t* connection = XGetXCBConnection(display);
	std::vector<std::string> texts;
	for (unsigned int request : requests) {
		xcb_generic_error_t* error = nullptr;
		xcb_get_atom_name_reply_t* reply =
			xcb_get_atom_name_reply(connection, {request}, &error);
		texts.push_back(reply != nullptr
				? std::string(xcb_get_atom_name_name(reply),
					xcb_get_atom_name_name_length(reply))
				: std::string());
		free(reply);
		free(error);
	}
	return texts;
}

} // namespace

XkbKeyUpdater::XkbKeyUpdater()
{
}

XkbKeyUpdater::~XkbKeyUpdater()
{
	if (fKeyboard != nullptr)
		XkbFreeKeyboard(fKeyboard, 0, True);
	if (fDisplay != nullptr)
		XCloseDisplay(fDisplay);
}

status_t
XkbKeyUpdater::Open(const BString& display, BString* error)
{
	status_t status = Connect(display, error);
	return status == B_OK ? ReadKeyboard(error) : status;
}

status_t
XkbKeyUpdater::Connect(const BString& display, BString* error)
{
	int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
	fName = display;
	fDisplay = XkbOpenDisplay(
		display.String(), nullptr, nullptr, &major, &minor, &reason);
	if (fDisplay == nullptr) {
		*error = reason == XkbOD_NonXkbServer
			? BString("display ") << display << " has no XKEYBOARD extension"
			: BString("cannot open display ") << display;
		return B_ERROR;
	}
	XSetErrorHandler(NoteError);
	// Known since the display was opened: no round trip.
	int errorBase = 0;
	XkbQueryExtension(
		fDisplay, &fXkbOpcode, &fXkbEvent, &errorBase, &major, &minor);
	// Asked before the first reading, so that no change after it goes
	// unseen; the request waits for the reading's round trip.
	XkbSelectEvents(
		fDisplay, XkbUseCoreKbd, kKeyboardNotices, kKeyboardNotices);
	return B_OK;
}

status_t
XkbKeyUpdater::ReadKeyboard(BString* error, DisplayFacts* alongside)
{
	status_t status = AskKeyboard(error, alongside);
	TakeNames();
	return status;
}

status_t
XkbKeyUpdater::AskKeyboard(BString* error, DisplayFacts* alongside)
{
	TakeNames();
	if (fKeyboard != nullptr)
		XkbFreeKeyboard(fKeyboard, 0, True);
	fReadFrom = NextRequest(fDisplay);
	XkbTypeNamesRequest names(fDisplay);
	fKeyboard = XkbGetMap(fDisplay, kMapParts, XkbUseCoreKbd);
	if (alongside != nullptr)
		alongside->AskTheRest();
	if (fKeyboard == nullptr || !names.Take(fKeyboard)) {
		*error = BString("cannot read the keyboard of display ") << fName;
		return B_ERROR;
	}
	AskNames();
	return B_OK;
}

// The names of the types, asked at once and each atom once. Through xcb:
// its replies are read in bulk, where Xlib's XGetAtomNames polls the socket
// twice for each. Their level names are asked only where a type of ours is
// added (LevelNames()): nothing else needs them.
void
XkbKeyUpdater::AskNames()
{
	fAskedAtoms.clear();
	XkbClientMapPtr map = fKeyboard->map;
	for (int i = 0; i < map->num_types; i++) {
		if (map->types[i].name != None)
			fAskedAtoms.push_back(map->types[i].name);
	}
	std::sort(fAskedAtoms.begin(), fAskedAtoms.end());
	fAskedAtoms.erase(
		std::unique(fAskedAtoms.begin(), fAskedAtoms.end()), fAskedAtoms.end());
	fAtomRequests = AskAtomNames(fDisplay, fAskedAtoms);
}

void
XkbKeyUpdater::TakeNames()
{
	if (fAtomRequests.empty())
		return;
	std::vector<std::string> texts = TakeAtomNames(fDisplay, fAtomRequests);
	fAtomRequests.clear();
	XkbClientMapPtr map = fKeyboard->map;
	fTypeNames.clear();
	for (int i = 0; i < map->num_types; i++) {
		auto found = std::lower_bound(
			fAskedAtoms.begin(), fAskedAtoms.end(), map->types[i].name);
		fTypeNames.push_back(
			found != fAskedAtoms.end() && *found == map->types[i].name
				? texts[found - fAskedAtoms.begin()]
				: std::string());
	}
}

std::vector<std::string>
XkbKeyUpdater::LevelNames(int type) const
{
	const XkbKeyTypeRec& own = fKeyboard->map->types[type];
	std::vector<Atom> atoms;
	for (int level = 0; level < own.num_levels && own.level_names != nullptr;
		 level++) {
		if (own.level_names[level] != None)
			atoms.push_back(own.level_names[level]);
	}
	std::vector<std::string> texts =
		TakeAtomNames(fDisplay, AskAtomNames(fDisplay, atoms));
	std::vector<std::string> names(own.num_levels);
	for (int level = 0, next = 0; level < own.num_levels && !atoms.empty();
		 level++) {
		if (own.level_names[level] != None)
			names[level] = texts[next++];
	}
	return names;
}

bool
XkbKeyUpdater::HoldsOurTypes() const
{
	return std::any_of(fTypeNames.begin(), fTypeNames.end(),
		[](const std::string& name) { return IsWidenedTypeName(name); });
}

// By name and, since a type of the same name may have another shape on
// another layout, by its number of levels.
int
XkbKeyUpdater::FindType(const std::string& name, int levels) const
{
	for (size_t i = 0; i < fTypeNames.size(); i++) {
		if (fTypeNames[i] == name
			&& fKeyboard->map->types[i].num_levels == levels)
			return i;
	}
	return -1;
}

// The key as the desktop had it: itself, or what our type says it was.
bool
XkbKeyUpdater::OriginalOf(int keycode, XkbKeyImage* image) const
{
	XkbKeyImage current = XkbKeyImage::Read(fKeyboard, keycode);
	const std::string& type =
		current.groups > 0 ? fTypeNames[current.types[0]] : std::string();
	if (!IsWidenedTypeName(type)) {
		*image = current;
		return true;
	}
	return OriginalImage(
		current, type,
		[this](const std::string& name, int levels) {
			return FindType(name, levels);
		},
		image);
}

BString
XkbKeyUpdater::States() const
{
	// Each type's level and preserved modifiers in every state, worked out
	// once for all the keys of that type.
	struct Level {
		int level;
		unsigned preserve;
	};
	std::vector<std::array<Level, 256>> levels(fKeyboard->map->num_types);
	for (size_t type = 0; type < levels.size(); type++) {
		for (unsigned state = 0; state < 256; state++) {
			Level& level = levels[type][state];
			level.level = LevelOfState(
				fKeyboard->map->types[type], state, &level.preserve);
		}
	}
	// One digest a key, of one buffer used again for each: a copy of every
	// state would take a megabyte of fresh pages.
	int groups = KeyboardGroups(fKeyboard);
	std::vector<uint32> states;
	states.reserve(2 + 2 * 256 * groups);
	BString digests;
	for (int code = fKeyboard->min_key_code; code <= fKeyboard->max_key_code;
		 code++) {
		// A keycode that holds nothing counts as one out of range: the
		// range moves when types are added.
		XkbKeyImage key = XkbKeyImage::Read(fKeyboard, code);
		if (key.groups == 0 && key.modifiers == 0)
			continue;
		states.assign({uint32(code), key.modifiers});
		for (int group = 0; group < groups && key.groups > 0; group++) {
			int effective = key.EffectiveGroup(group);
			for (const Level& level : levels[key.types[effective]]) {
				states.push_back(key.syms[effective][level.level]);
				states.push_back(level.preserve);
			}
		}
		digests << Digest(states.data(), states.size() * sizeof(uint32));
	}
	return Digest(digests.String(), digests.Length());
}

status_t
XkbKeyUpdater::Update(const KeymapData& base, const KeymapData& result,
	XkbKeysBefore* before, bool* putBackFailed, BString* error)
{
	XkbTableModifiers modifiers = XkbTableModifiers::Of(fKeyboard);
	int groups = KeyboardGroups(fKeyboard);
	std::vector<XkbTypeSpec> added;
	std::vector<std::pair<int, XkbKeyImage>> wanted, saved;
	// Each of the desktop's types worked out once: many changed keys share
	// one.
	std::vector<std::unique_ptr<XkbOwnType>> ownTypes(
		fKeyboard->map->num_types);
	auto ownType = [&](int type) -> const XkbOwnType& {
		if (ownTypes[type] == nullptr)
			ownTypes[type] = std::make_unique<XkbOwnType>(
				XkbOwnType::Of(fKeyboard->map->types[type]));
		return *ownTypes[type];
	};
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		int code = kEvdevKeys[i].evdev + kXKeycodeOffset;
		if (code < fKeyboard->min_key_code || code > fKeyboard->max_key_code)
			continue;
		XkbKeyChange change;
		bool changed =
			ChangeOfKey(base, result, kEvdevKeys[i].key, modifiers, &change);
		XkbKeyImage current = XkbKeyImage::Read(fKeyboard, code), original;
		bool ours = current.groups > 0
			&& IsWidenedTypeName(fTypeNames[current.types[0]]);
		if (!changed && !ours)
			continue;
		if (!OriginalOf(code, &original)) {
			*error = BString("display ")
				<< fName << " no longer has the key type of keycode " << code;
			return B_ERROR;
		}
		// A key the server holds nothing on that is to type nothing (a
		// role lost where another reading of the layout saw one) stays so.
		if (changed && original.groups == 0 && TypesNothing(change))
			changed = false;
		XkbKeyImage key = original;
		if (changed) {
			if (original.groups == 0) {
				change.keyWasEmpty = true;
				original.groups = 1;
				original.types[0] = XkbOneLevelIndex;
				original.syms[0] = {NoSymbol};
			}
			const std::string& own = fTypeNames[original.types[0]];
			const XkbOwnType& ownLevels = ownType(original.types[0]);
			XkbTypeSpec spec =
				WidenedType(ownLevels, own, {}, original, change, modifiers);
			int type = FindType(spec.name, spec.levels);
			if (type >= 0 && !spec.SameAs(fKeyboard->map->types[type]))
				type = -1;
			if (type < 0) {
				auto found = std::find_if(added.begin(), added.end(),
					[&](const XkbTypeSpec& a) { return a.name == spec.name; });
				type = fKeyboard->map->num_types + (found - added.begin());
				if (found == added.end())
					added.push_back(WidenedType(ownLevels, own,
						LevelNames(original.types[0]), original, change,
						modifiers));
			}
			key = WidenedImage(original,
				fKeyboard->map->types[original.types[0]].num_levels, groups,
				change, type);
		}
		if (!(key == current)) {
			wanted.emplace_back(code, key);
			saved.emplace_back(code, current);
		}
	}
	// Nothing to write holds only for the keyboard that was read.
	if (wanted.empty())
		return CheckUnchanged(error);
	status_t status = StartWriting(error);
	if (status != B_OK)
		return status;
	sServerError = 0;
	status = AddTypes(added);
	if (status == B_OK)
		status = Send(wanted);
	const bool overtaken = ChangedWhileWriting();
	XkbKeysBefore was{StatesBefore(saved, wanted), saved, false};
	if (before != nullptr)
		*before = was;
	// What was written may then be on the other program's keyboard, and
	// what it saved is not that keyboard's: it is not put back.
	if (overtaken) {
		*error = BString("another program changed the keyboard of display ")
			<< fName << " while it was being changed";
		*putBackFailed = true;
		return B_ERROR;
	}
	if (status == B_OK)
		return B_OK;
	*error = BString("display ") << fName << " refused the changed keys";
	BString ignored;
	*putBackFailed = PutBackKeys(was, &ignored) != B_OK;
	return B_ERROR;
}

// Takes the notices that came in (a round trip before makes sure that all
// did): whether one is news, that is from after the reading (those before
// it are of what it saw) and, once writing, not of our own writes.
bool
XkbKeyUpdater::ChangedSinceRead(bool writing)
{
	bool changed = false;
	XEvent event;
	while (XCheckTypedEvent(fDisplay, fXkbEvent, &event)
		|| XCheckTypedEvent(fDisplay, MappingNotify, &event)) {
		if (event.xany.serial >= fReadFrom && !(writing && IsOwnNotice(event)))
			changed = true;
	}
	return changed;
}

status_t
XkbKeyUpdater::CheckUnchanged(BString* error)
{
	XSync(fDisplay, False);
	if (!ChangedSinceRead(false))
		return B_OK;
	*error = BString("another program changed the keyboard of display ")
		<< fName << " meanwhile";
	return kKeyboardChanged;
}

// The writes that follow are made on the keyboard that was read when this
// gives B_OK (one round trip, right before them).
status_t
XkbKeyUpdater::StartWriting(BString* error)
{
	status_t status = CheckUnchanged(error);
	fWritesFrom = NextRequest(fDisplay);
	return status;
}

// Once the writes' last round trip is back: whether another program changed
// the keyboard since the reading after all, in the moment before the first
// write or between two (a new keyboard that no write of ours announced: a
// layout loaded). The notices of the writes themselves are no news; from
// here on, a notice is.
bool
XkbKeyUpdater::ChangedWhileWriting()
{
	const bool changed = ChangedSinceRead(true);
	fReadFrom = NextRequest(fDisplay) - 1;
	return changed;
}

// A new keyboard says which request made it; any other notice is ours when
// it came after the first write.
bool
XkbKeyUpdater::IsOwnNotice(const XEvent& event) const
{
	if (event.type != fXkbEvent
		|| reinterpret_cast<const XkbAnyEvent&>(event).xkb_type
			!= XkbNewKeyboardNotify)
		return event.xany.serial >= fWritesFrom;
	const auto& keyboard =
		reinterpret_cast<const XkbNewKeyboardNotifyEvent&>(event);
	return static_cast<unsigned char>(keyboard.req_major) == fXkbOpcode
		&& keyboard.req_minor == X_kbSetMap;
}

// Worked out once the server has the change, so that it does not wait for
// this: the changed keys are put back in the copy of the keyboard for as
// long as it takes to read every state.
BString
XkbKeyUpdater::StatesBefore(
	const std::vector<std::pair<int, XkbKeyImage>>& saved,
	const std::vector<std::pair<int, XkbKeyImage>>& wanted)
{
	XkbMapChangesRec unused = {};
	for (const auto& [code, image] : saved)
		image.Write(fKeyboard, code, &unused);
	BString states = States();
	for (const auto& [code, image] : wanted)
		image.Write(fKeyboard, code, &unused);
	return states;
}

bool
XkbKeyUpdater::HasChangedKeys(const KeymapData& base, const KeymapData& result)
{
	XkbTableModifiers modifiers;
	for (int32 i = 0; i < kEvdevKeyCount; i++) {
		XkbKeyChange change;
		if (ChangeOfKey(base, result, kEvdevKeys[i].key, modifiers, &change))
			return true;
	}
	return false;
}

status_t
XkbKeyUpdater::AddTypes(const std::vector<XkbTypeSpec>& types)
{
	if (types.empty())
		return B_OK;
	// Every name interned in one round trip: the type's, then its levels'.
	std::vector<char*> names;
	for (const XkbTypeSpec& spec : types) {
		names.push_back(const_cast<char*>(spec.name.c_str()));
		for (const std::string& level : spec.levelNames)
			names.push_back(const_cast<char*>(level.c_str()));
	}
	std::vector<Atom> atoms(names.size(), None);
	if (!XInternAtoms(
			fDisplay, names.data(), names.size(), False, atoms.data()))
		return B_ERROR;
	auto atom = atoms.begin();
	for (const XkbTypeSpec& spec : types) {
		int expected = fKeyboard->map->num_types;
		XkbKeyTypePtr type = XkbAddKeyType(
			fKeyboard, *atom++, spec.entries.size(), True, spec.levels);
		if (type == nullptr || type != &fKeyboard->map->types[expected])
			return B_ERROR;
		type->mods.mask = type->mods.real_mods = spec.mask;
		for (size_t i = 0; i < spec.entries.size(); i++) {
			type->map[i] = spec.entries[i];
			type->preserve[i].mask = type->preserve[i].real_mods =
				spec.preserve[i];
		}
		// XkbFreeKeyboard frees them with the type.
		if (type->level_names == nullptr)
			type->level_names = (Atom*)calloc(spec.levels, sizeof(Atom));
		for (int level = 0; level < spec.levels; level++)
			type->level_names[level] = *atom++;
		fTypeNames.push_back(spec.name);
	}
	// Running Xlib clients fetch key types only when the server announces a
	// new keyboard, which a request with another keycode range than the
	// server's makes it do: asked for a lowest keycode one above its own
	// (evdev has no key 8), a server (Xvfb and Xwayland alike) keeps its
	// range, since it only ever widens it, and announces the keyboard all
	// the same.
	fKeyboard->min_key_code = fKeyboard->min_key_code == 8 ? 9 : 8;
	if (!XkbSetMap(fDisplay, XkbKeyTypesMask, fKeyboard))
		return B_ERROR;
	// The requests that follow carry the range the server has.
	XkbDescPtr range = XkbGetMap(fDisplay, XkbModifierMapMask, XkbUseCoreKbd);
	if (range == nullptr)
		return B_ERROR;
	fKeyboard->min_key_code = range->min_key_code;
	XkbFreeKeyboard(range, 0, True);
	// Every type the map carried, the keyboard's own too: the server names
	// none of them itself, and a type it did not have before (on another
	// keyboard than the one read) would be left with level names it never
	// set.
	NameTypes();
	return sServerError == 0 ? B_OK : B_ERROR;
}

// The names of the types go to every keyboard attached to the core one as
// well: the map reaches them with the core keyboard's, the names do not,
// and the first key they send copies their keyboard back into the core's.
// Sent to every device id without asking which are keyboards (a round trip
// each, slow on a busy server): the others refuse, and that is ignored.
void
XkbKeyUpdater::NameTypes()
{
	const unsigned parts = XkbKeyTypeNamesMask | XkbKTLevelNamesMask;
	const int count = fKeyboard->map->num_types;
	XkbSetNames(fDisplay, parts, 0, count, fKeyboard);
	int core = fKeyboard->device_spec;
	IgnoreErrorsFrom(fDisplay);
	for (int device = 2; device <= kLastDeviceId; device++) {
		fKeyboard->device_spec = device;
		XkbSetNames(fDisplay, parts, 0, count, fKeyboard);
	}
	IgnoreErrorsUntil(fDisplay);
	XSync(fDisplay, False);
	fKeyboard->device_spec = core;
}

// Xwayland's other keyboards (its XTEST one) keep the server's default
// keymap, and the first key one sends puts it into the core keyboard: each
// gets the core keyboard's types and keys whole. What one of them refuses
// leaves it as it was, and the core keyboard holds the change all the same.
void
XkbKeyUpdater::CopyToAttached()
{
	BString changed;
	if (StartWriting(&changed) != B_OK)
		return;
	const unsigned parts = XkbKeyTypesMask | XkbKeySymsMask | XkbKeyActionsMask
		| XkbExplicitComponentsMask | XkbModifierMapMask;
	int core = fKeyboard->device_spec;
	IgnoreErrorsFrom(fDisplay);
	// Device ids are handed out in turn: past a run of free ones there are
	// no more.
	for (int device = 2, free = 0;
		 device <= kLastDeviceId && free < kFreeDeviceIds; device++) {
		XkbDescPtr attached = device != core
			? XkbGetMap(fDisplay, XkbModifierMapMask, device)
			: nullptr;
		free = attached != nullptr || device == core ? 0 : free + 1;
		if (attached == nullptr)
			continue;
		XkbFreeKeyboard(attached, 0, True);
		fKeyboard->device_spec = device;
		XkbSetMap(fDisplay, parts, fKeyboard);
		XkbSetNames(fDisplay, XkbKeyTypeNamesMask | XkbKTLevelNamesMask, 0,
			fKeyboard->map->num_types, fKeyboard);
	}
	IgnoreErrorsUntil(fDisplay);
	XSync(fDisplay, False);
	fKeyboard->device_spec = core;
	(void)ChangedWhileWriting();
}

// One request per key: a request over a range of keys would send the keys
// between them again, and a server refuses some of its own (a key wider
// than its type, <KPMU> under keypad:future). A key's actions go in a
// request after its symbols: a server checks their number against the
// key's width before the request, not the one it sends.
status_t
XkbKeyUpdater::Send(const std::vector<std::pair<int, XkbKeyImage>>& keys)
{
	for (const auto& [code, image] : keys) {
		XkbMapChangesRec changes = {};
		image.Write(fKeyboard, code, &changes);
		XkbMapChangesRec actions = {};
		actions.changed = XkbKeyActionsMask;
		actions.first_key_act = changes.first_key_act;
		actions.num_key_acts = changes.num_key_acts;
		changes.changed &= ~XkbKeyActionsMask;
		// Some servers (Xwayland) know the widths of the types only from a
		// request that carries one: the key's own goes along, unchanged.
		changes.changed |= XkbKeyTypesMask;
		changes.first_type = image.groups > 0 ? image.types[0] : 0;
		changes.num_types = 1;
		XkbChangeMap(fDisplay, fKeyboard, &changes);
		XkbChangeMap(fDisplay, fKeyboard, &actions);
	}
	XSync(fDisplay, False);
	return sServerError == 0 ? B_OK : B_ERROR;
}

status_t
XkbKeyUpdater::PutBack(const XkbKeysBefore& before, BString* error)
{
	status_t status = CheckUnchanged(error);
	return status == B_OK ? PutBackKeys(before, error) : status;
}

// Checked against every key state, read again: a keyboard changed since
// fails the check.
status_t
XkbKeyUpdater::PutBackKeys(const XkbKeysBefore& before, BString* error)
{
	sServerError = 0;
	status_t status = Send(before.keys);
	return status == B_OK && StatesAre(before, error) ? B_OK : B_ERROR;
}

bool
XkbKeyUpdater::StatesAre(const XkbKeysBefore& before, BString* error)
{
	return ReadKeyboard(error) == B_OK && States() == before.states;
}

} // namespace BPrivate
