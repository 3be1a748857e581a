// The keyboard of the X display that DISPLAY names, as the system keymap
// sees it: the desktop's layout is read from it, and the system keymap is
// applied to it as the desktop's own keymap with only the changed keys
// overlaid.
#ifndef _DISPLAY_KEYBOARD_H
#define _DISPLAY_KEYBOARD_H

#include <memory>

#include <KeyboardBase.h>
#include <String.h>

namespace BPrivate {

class DesktopLayout;
class DisplayFacts;
class XkbKeyUpdater;
struct XkbKeysBefore;

// A display step failed and putting the display back failed too.
const status_t kDisplayOutOfStep = B_INTERRUPTED;

class DisplayKeyboard {
public:
	// The display that DISPLAY names; none when it is unset or empty.
	DisplayKeyboard();
	explicit DisplayKeyboard(const char* displayName);
	~DisplayKeyboard();
	DisplayKeyboard(const DisplayKeyboard&) = delete;
	DisplayKeyboard& operator=(const DisplayKeyboard&) = delete;

	bool HasDisplay() const { return fName.Length() > 0; }
	const BString& Name() const { return fName; }

	// The desktop's layout on the display (`recorded` stands for it where
	// the rules names are the same; see DesktopLayout::ReadFromDisplay).
	// B_NO_INIT without a display. The connection and the keyboard read
	// stay for the Apply() that follows, which then needs no other.
	[[nodiscard]] status_t ReadLayout(
		DesktopLayout* layout, const KeyboardBase* recorded, BString* error);
	// The first half of ReadLayout(), for work done while the last of the
	// server's replies are on their way: the connection made and the
	// keyboard asked. ReadLayout() then takes the answers.
	[[nodiscard]] status_t AskLayout(BString* error);

	// Makes the display type `result`, the system keymap on `base` (the
	// desktop's layout as a Be keymap), for the programs already running on
	// it too: the changed keys are written into the server's own keyboard
	// (XkbKeyUpdater); with no change left the desktop's own keymap comes
	// back whole (setxkbmap with the layout's rules names, where the server
	// holds a change of ours). *before gets what to put back. On failure (no
	// such display, no XKEYBOARD, a refusal, no answer in time) the display
	// keeps its old keyboard and *error says why in one line; where putting
	// it back failed too, kDisplayOutOfStep. Where another program changed
	// the keyboard since ReadLayout() (a layout switch), nothing is written
	// and the status is kKeyboardChanged. The connection ends with it, so
	// that nothing after it waits on the display.
	[[nodiscard]] status_t Apply(const DesktopLayout& layout,
		const KeyboardBase& base, const KeymapData& result,
		XkbKeysBefore* before, BString* error);
	// The display as it was before Apply(): the keys `before` saved, or,
	// where the whole keymap was loaded, `earlier` on `base` again. B_OK
	// when every key state is then what it was, else kDisplayOutOfStep.
	[[nodiscard]] status_t PutBack(const KeyboardBase& base,
		const KeymapData& earlier, const XkbKeysBefore& before,
		BString* error) const;

	// Reads what the display's keyboard types now as a Be keymap.
	[[nodiscard]] status_t Import(KeymapData* data, BString* error) const;

	// Makes the desktop's layout the system keymap's importer
	// (SetKeymapImporter): with no store, get_key_map and `keymap -d` then
	// give it. Call once at start-up, before other threads run.
	static void InstallAsImporter();

private:
	[[nodiscard]] status_t CheckName(BString* error) const;

	BString fName;
	std::unique_ptr<XkbKeyUpdater> fUpdater; // from ReadLayout() to Apply()
	std::unique_ptr<DisplayFacts> fFacts; // from AskLayout() to ReadLayout()
};

} // namespace BPrivate

#endif
