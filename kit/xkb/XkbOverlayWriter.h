// The user's changes as XKB text on top of the desktop's own keymap, for
// the Wayland option: only the changed keys are written, each with every
// state of its first group (what the desktop types there, except where a
// changed cell says otherwise) and its other groups as the desktop has
// them; every other key, group, type and modifier map entry stays the
// desktop's.
#ifndef _XKB_OVERLAY_WRITER_H
#define _XKB_OVERLAY_WRITER_H

#include <xkbcommon/xkbcommon.h>

#include <string>
#include <vector>

#include <KeyboardBase.h>
#include <String.h>

#include "XkbWidenedKey.h"

namespace BPrivate {

// The role a key holds, 0 for none; whether tables 1-8 of a key differ.
int32 RoleOfKey(const KeymapData& data, uint8 key);
bool HasChangedCells(
	const KeymapData& base, const KeymapData& result, uint8 key);

class XkbOverlayWriter {
public:
	// `desktop` is the desktop's compiled keymap, `base` the same as a Be
	// keymap, `result` the system keymap (the base with the changes).
	XkbOverlayWriter(xkb_keymap* desktop, const KeyboardBase& base,
		const KeymapData& result);

	// True when some key reaching X differs (the control table never does:
	// X makes control characters itself).
	bool HasChangedKeys() const;

	// The types that AppendKeys() adds: each changed key's own
	// type widened by what the Be tables tell apart, in real modifiers, so
	// that the levels of every modifier it uses beyond them (level five,
	// Num Lock off the keypad, Control and Alt) stay the desktop's.
	void AppendWidenedTypes(BString& text) const;
	// The changed keys ("override key ...") and the modifier map entries of
	// the roles they take. Every group of the keymap is written, the others
	// than the first as the desktop has them, so that a key the desktop
	// stores once for all groups changes in the first only.
	void AppendKeys(BString& text) const;

private:
	enum KeyChange { kUnchanged, kCellsChanged, kRoleTaken, kRoleLost };

	KeyChange ChangeOfKey(uint8 key) const;
	void AppendKey(BString& text, uint8 key, KeyChange change,
		const std::vector<std::string>& types) const;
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
