// The user's changes as XKB text on top of the desktop's own keymap: only
// the changed keys are written, each with every state of its first group
// (what the desktop types there, except where a changed cell says
// otherwise) and, for the Wayland option, its other groups as the desktop
// has them; every other key, group, type and modifier map entry stays the
// desktop's. The same sections serve the X display's keymap and the option.
#ifndef _XKB_OVERLAY_WRITER_H
#define _XKB_OVERLAY_WRITER_H

#include <xkbcommon/xkbcommon.h>

#include <KeyboardBase.h>
#include <String.h>

#include <string>
#include <vector>

#include "XkbComponents.h"
#include "XkbWidenedKey.h"

namespace BPrivate {

// What a keymap loaded into the server must fit.
struct XkbServerFit {
	// A server refuses a keymap with fewer key types than it has: spare
	// one-level types fill the list up.
	int32 spareTypes = 0;
	// Only a change of the keycode range makes the server announce a new
	// keyboard, and only then do running Xlib clients fetch the key types
	// again: the caller moves the lowest keycode between 8 and 9 from one
	// load to the next (evdev defines no key 8).
	uint32 minimumKeycode = 8;
};

// The first group of a key as the overlay writes it: one of our types and a
// keysym for each of its levels.
struct OverlayLevels {
	const char* typeName;
	int32 count;
	xkb_keysym_t syms[kBaseStateCount];
};

// The names of our key types.
extern const char* const kOverlayTypeNames[2];

// Each state types what the desktop types there (base.keysyms) unless the
// cell of the table it selects differs from the base's; with `cellsAlone`
// (a key that lost its role) every state types its cell.
OverlayLevels LevelsOfKey(const KeyboardBase& base, const KeymapData& result,
	uint8 key, bool cellsAlone);

// The role a key holds, 0 for none; whether tables 1-8 of a key differ.
int32 RoleOfKey(const KeymapData& data, uint8 key);
bool HasChangedCells(
	const KeymapData& base, const KeymapData& result, uint8 key);

class XkbOverlayWriter {
public:
	// `desktop` is the desktop's compiled keymap, `base` the same as a Be
	// keymap with its keysyms, `result` the system keymap (the base with
	// the changes).
	XkbOverlayWriter(xkb_keymap* desktop, const KeyboardBase& base,
		const KeymapData& result);

	// True when some key reaching X differs (the control table never does:
	// X makes control characters itself).
	bool HasChangedKeys() const;

	// Our two key types, then `spareTypes` one-level types. They use the
	// virtual modifiers NumLock and LevelThree, which the section must
	// declare.
	void AppendTypes(BString& text, int32 spareTypes) const;
	// The types that AppendKeys(kEveryGroup) adds: each changed key's own
	// type widened by what the Be tables tell apart, in real modifiers, so
	// that the levels of every modifier it uses beyond them (level five,
	// Num Lock off the keypad, Control and Alt) stay the desktop's.
	void AppendWidenedTypes(BString& text) const;
	// Which groups of a changed key are written: the first alone (what the
	// display's key updates write too), or every group of the keymap, the
	// others as the desktop has them, so that a key the desktop stores once
	// for all groups changes in the first only.
	enum Groups { kFirstGroup, kEveryGroup };

	// The changed keys ("override key ...") and the modifier map entries of
	// the roles they take.
	void AppendKeys(BString& text, Groups groups) const;

	// A whole keymap: the desktop's components each included, ours added to
	// its types and symbols (named kOverlaySymbolsName).
	BString Keymap(
		const XkbComponents& components, const XkbServerFit& fit) const;

	// The same on top of the desktop keymap's whole text as libxkbcommon
	// writes it (a server's keymap, where there are no rules names).
	BString OnKeymapText(const XkbServerFit& fit) const;

	// How many types our part adds, and how many the keymap has.
	static const int32 kTypeCount = 2;
	int32 DesktopTypeCount() const;

private:
	enum KeyChange { kUnchanged, kCellsChanged, kRoleTaken, kRoleLost };

	KeyChange ChangeOfKey(uint8 key) const;
	void AppendKey(BString& text, uint8 key, KeyChange change, Groups groups,
		const std::vector<std::string>& types) const;
	void AppendLevels(BString& text, uint8 key, KeyChange change) const;
	XkbTypeSpec OptionSpec(
		uint8 key, XkbKeyChange* change, int* ownLevels) const;
	static XkbLevelLayout OptionLayout(
		int ownLevels, const XkbKeyChange& change);
	std::vector<std::string> OptionTypes() const;
	void AppendOptionLevels(BString& text, uint8 key, KeyChange kind,
		const std::vector<std::string>& types) const;
	void AppendOtherGroups(BString& text, uint8 key) const;
	void AppendVirtualModifiers(BString& text, xkb_mod_mask_t modifiers) const;

	// The desktop's keymap as libxkbcommon writes it, made once.
	const BString& DesktopText() const;

	xkb_keymap* fDesktop;
	mutable BString fDesktopText;
	const KeyboardBase& fBase;
	const KeymapData& fResult;
	XkbTableModifiers fModifiers;
};

} // namespace BPrivate

#endif
