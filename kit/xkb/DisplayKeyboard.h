// The keyboard of the X display that DISPLAY names, as the system keymap
// sees it: the desktop's layout is read from it, and the system keymap is
// applied to it as the desktop's own keymap with only the changed keys
// overlaid.
#ifndef _DISPLAY_KEYBOARD_H
#define _DISPLAY_KEYBOARD_H

#include <KeyboardBase.h>
#include <String.h>

namespace BPrivate {

class DesktopLayout;
class XkbOverlayWriter;
struct XkbServerFit;

class DisplayKeyboard {
public:
	// The display that DISPLAY names; none when it is unset or empty.
	DisplayKeyboard();
	explicit DisplayKeyboard(const char* displayName);

	bool HasDisplay() const { return fName.Length() > 0; }
	const BString& Name() const { return fName; }

	// The desktop's layout on the display (`recorded` stands for it where
	// the rules names are the same; see DesktopLayout::ReadFromDisplay).
	// B_NO_INIT without a display.
	[[nodiscard]] status_t ReadLayout(DesktopLayout* layout,
		const KeyboardBase* recorded, bool forDisplayStep,
		BString* error) const;

	// Makes the display type `layout` with the changes of `result` (the
	// system keymap) on top, for the programs already running on it too. With
	// no changed key that is the desktop's own keymap again (setxkbmap with
	// its rules names, where the server holds an overlay of ours; nothing to
	// do where it does not); otherwise the desktop's components plus the changed
	// keys, loaded by xkbcomp. On failure (no such display, no XKEYBOARD, a
	// program missing or refusing, no answer in time) the display keeps its
	// old keyboard and *error says why in one line.
	// `base` is the desktop's layout as a Be keymap with its keysyms (the
	// recorded base where the server holds an overlay of ours and has no
	// rules names). Compiles the layout's keymap where it was not.
	[[nodiscard]] status_t Apply(DesktopLayout* layout,
		const KeyboardBase& base, const KeymapData& result,
		BString* error) const;

	// Reads what the display's keyboard types now as a Be keymap.
	[[nodiscard]] status_t Import(KeymapData* data, BString* error) const;

	// Makes the desktop's layout the system keymap's importer
	// (SetKeymapImporter): with no store, get_key_map and `keymap -d` then
	// give it. Call once at start-up, before other threads run.
	static void InstallAsImporter();

private:
	[[nodiscard]] status_t CheckName(BString* error) const;
	[[nodiscard]] status_t ServerFit(const XkbOverlayWriter& writer,
		XkbServerFit* fit, BString* error) const;

	BString fName;
};

} // namespace BPrivate

#endif
