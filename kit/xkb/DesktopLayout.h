// The desktop's own keyboard layout, the base of the system keymap: on X the
// layouts the desktop set in the root window's rules names, compiled with
// libxkbcommon from the system's XKB data; under Xwayland (whose rules names
// do not follow the compositor) the server's keymap itself.
#ifndef _DESKTOP_LAYOUT_H
#define _DESKTOP_LAYOUT_H

#include <xkbcommon/xkbcommon.h>

#include <KeyboardBase.h>

#include "XkbRuleNames.h"

struct _XDisplay;

namespace BPrivate {

class DisplayFacts;

// Whether the server's keyboard holds a key type of ours: a keymap with one
// is an overlay of ours, not the desktop's.
bool ServerHoldsOverlay(_XDisplay* display);

// A libxkbcommon context that reads the system's XKB data alone, as the X
// server compiles it: the user's own folders (where the Wayland option
// lives) and the XKB_DEFAULT_* names play no part in a base. `firstFolder`,
// when given, is searched before the system's data.
xkb_context* NewSystemXkbContext(const char* firstFolder = nullptr);

class DesktopLayout {
public:
	DesktopLayout();
	~DesktopLayout();
	DesktopLayout(const DesktopLayout&) = delete;
	DesktopLayout& operator=(const DesktopLayout&) = delete;

	// Reads the layout of the display. Where its rules names are those of
	// `recorded` (a base recorded with its keysyms), that base stands and
	// nothing is compiled.
	[[nodiscard]] status_t ReadFromDisplay(
		const BString& display, const KeyboardBase* recorded, BString* error);
	// The same through a connection to it already open, whose `facts` are
	// collected here and whose keyboard `holdsOverlay` says holds a key
	// type of ours or not.
	[[nodiscard]] status_t ReadThrough(const BString& display,
		DisplayFacts& facts, bool holdsOverlay, const KeyboardBase* recorded,
		BString* error);
	// The layout that rules names give (a base named in a keymap text).
	[[nodiscard]] status_t Compile(const XkbRuleNames& names, BString* error);

	bool HasRuleNames() const { return fHasRuleNames; }
	const XkbRuleNames& RuleNames() const { return fRuleNames; }
	bool IsXwayland() const { return fXwayland; }
	// The server holds an overlay of ours. Where there are no rules names the
	// server's keymap is the layout, which then is not the desktop's alone:
	// the recorded base stands for its first group.
	bool IsServerOverlay() const { return fServerOverlay; }
	// The compiled keymap (all its groups, options and types); null where a
	// recorded base stood in.
	xkb_keymap* Keymap() const { return fKeymap; }
	// Its name, its first group as a Be keymap and its keysyms.
	const KeyboardBase& Base() const { return fBase; }

	// Reads the server's keymap itself, whatever its rules names say.
	[[nodiscard]] status_t ReadServerKeymap(
		const BString& display, BString* error);

	// Whether the display's layout is another than `recorded` now: one read
	// of its rules names, or where it has none (Xwayland) of the server's
	// keymap, which an overlay of ours leaves as recorded. False when the
	// display cannot be read.
	static bool HasMovedFrom(
		const BString& display, const KeyboardBase& recorded);

private:
	void SetKeymap(xkb_keymap* keymap, const BString& name);

	// Made on first use: most reads compile nothing (the recorded base
	// stands for the layout), and the command's start does not wait for it.
	xkb_context* Context();

	xkb_context* fContext = nullptr;
	xkb_keymap* fKeymap = nullptr;
	bool fHasRuleNames = false;
	bool fXwayland = false;
	bool fServerOverlay = false;
	XkbRuleNames fRuleNames;
	KeyboardBase fBase;
};

} // namespace BPrivate

#endif
