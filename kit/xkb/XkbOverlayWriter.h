// The user's changes as XKB text on top of the desktop's own keymap, for
// the Wayland option: only the changed keys are written, each with every
// state of its first group (what the desktop types there, except where a
// changed cell says otherwise) and its other groups as the desktop has
// them; every other key, group, type and modifier map entry stays the
// desktop's.
#ifndef _XKB_OVERLAY_WRITER_H
#define _XKB_OVERLAY_WRITER_H

#include <xkbcommon/xkbcommon.h>

#include <KeyboardBase.h>
#include <String.h>

namespace BPrivate {

// The first group of a key as the overlay writes it: one of our types and a
// keysym for each of its levels.
struct OverlayLevels {
	const char* typeName;
	int32 count;
	xkb_keysym_t syms[kBaseStateCount];
};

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

	// Our two key types. They use the virtual modifiers NumLock and
	// LevelThree, which the section must declare.
	void AppendTypes(BString& text) const;
	// The types that AppendKeys() adds: ours widened by the modifiers a
	// changed key's own type uses beyond ours (level five, Num Lock off the
	// keypad), so that their levels stay the desktop's.
	void AppendWidenedTypes(BString& text) const;

	// The changed keys ("override key ...") and the modifier map entries of
	// the roles they take. Every group of the keymap is written, the others
	// than the first as the desktop has them, so that a key the desktop
	// stores once for all groups changes in the first only.
	void AppendKeys(BString& text) const;

private:
	enum KeyChange { kUnchanged, kCellsChanged, kRoleTaken, kRoleLost };

	KeyChange ChangeOfKey(uint8 key) const;
	void AppendKey(BString& text, uint8 key, KeyChange change) const;
	void AppendLevels(BString& text, uint8 key, KeyChange change) const;
	xkb_mod_mask_t ExtraModifiers(uint8 key) const;
	bool AppendWidenedLevels(BString& text, uint8 key) const;
	void AppendOtherGroups(BString& text, uint8 key) const;

	// The desktop's keymap as libxkbcommon writes it, made once.
	const BString& DesktopText() const;

	xkb_keymap* fDesktop;
	mutable BString fDesktopText;
	const KeyboardBase& fBase;
	const KeymapData& fResult;
};

} // namespace BPrivate

#endif
