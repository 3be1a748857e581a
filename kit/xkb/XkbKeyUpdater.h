// The system keymap written into an X server's keyboard in place: only the
// changed keys are sent, each with its first group widened and changed
// (XkbWidenedKey), every other key, type and modifier map entry left as the
// desktop's. A key that is no longer changed gets back what it was. Nothing
// is compiled and no program runs, so a change reaches running programs at
// once, and no layout is read twice.
#ifndef _XKB_KEY_UPDATER_H
#define _XKB_KEY_UPDATER_H

#include <utility>
#include <vector>

#include <KeymapData.h>
#include <String.h>

#include "XkbKeyImage.h"

struct _XDisplay;

namespace BPrivate {

class DisplayFacts;

// Another program changed the keyboard after it was read (a layout switch,
// a keymap loaded, a keyboard plugged in): nothing was written.
const status_t kKeyboardChanged = B_BUSY;

// What a display step changed, to put it back.
struct XkbKeysBefore {
	// Each key state of the keyboard before the step, as a digest
	// (XkbKeyUpdater::States()).
	BString states;
	// The keys the step changed, as they were.
	std::vector<std::pair<int, XkbKeyImage>> keys;
	// The step replaced the whole keyboard (the desktop's own keymap again).
	bool reloaded = false;
};

class XkbKeyUpdater {
public:
	XkbKeyUpdater();
	~XkbKeyUpdater();
	XkbKeyUpdater(const XkbKeyUpdater&) = delete;
	XkbKeyUpdater& operator=(const XkbKeyUpdater&) = delete;

	// Connects and reads the keyboard. B_ERROR with *error when it cannot.
	// From the first reading on, every write first makes sure that the
	// keyboard is still the one read: otherwise it writes nothing and
	// gives kKeyboardChanged with *error saying so.
	[[nodiscard]] status_t Open(const BString& display, BString* error);
	// The two halves of Open(), for what is asked of the display between
	// them (its requests then travel with the keyboard's).
	[[nodiscard]] status_t Connect(const BString& display, BString* error);
	// `alongside`, when given, asks the rest of its requests once the
	// first round trip is done (DisplayFacts::AskTheRest). A change of the
	// keyboard from the first of them on makes what was read out of date,
	// and so does one after it.
	[[nodiscard]] status_t ReadKeyboard(
		BString* error, DisplayFacts* alongside = nullptr);
	// The two halves of ReadKeyboard(), for work done while the last of
	// its replies are on their way: the map and the atoms of its names
	// read, the names' texts asked; then the texts taken, before anything
	// else of the updater is used.
	[[nodiscard]] status_t AskKeyboard(
		BString* error, DisplayFacts* alongside = nullptr);
	void TakeNames();
	// The connection, for what else is read of the display on the way.
	_XDisplay* Connection() const { return fDisplay; }

	// Whether the keyboard holds a type of ours: a change of ours may be in
	// it, and it is not the desktop's own keymap.
	bool HoldsOurTypes() const;
	// Every key state now, as a digest (for XkbKeysBefore::states): each
	// key's modifier map entry and, in every group of the keyboard and all
	// 256 states of the real modifiers, its keysym and what it preserves.
	BString States() const;

	// Makes the keyboard type `result`, the system keymap on the Be keymap
	// `base`: keys whose cells or role differ get them, keys of ours that no
	// longer differ get back what they were. *before (when given) gets what
	// it changed. B_OK when done (also when nothing had to change).
	// kKeyboardChanged when the keyboard is no longer the one read: nothing
	// written. B_ERROR with *error when the server refused: what was sent
	// is put back first, or *putBackFailed is set; *putBackFailed is set as
	// well where another program changed the keyboard while it was written
	// (a layout loaded between two writes): the display may hold part of it.
	[[nodiscard]] status_t Update(const KeymapData& base,
		const KeymapData& result, XkbKeysBefore* before, bool* putBackFailed,
		BString* error);

	// The keys of `before` back as they were; B_OK when every key state is
	// then what it was (kKeyboardChanged as for Update()).
	[[nodiscard]] status_t PutBack(const XkbKeysBefore& before, BString* error);
	// The core keyboard's keys and types onto every other keyboard of the
	// server, for a server whose keyboards do not follow the core one's
	// keymap (Xwayland); nothing when the core keyboard changed since.
	void CopyToAttached();
	// B_OK when the keyboard is still the one read, else kKeyboardChanged
	// with *error saying so: for a step of another program's (setxkbmap)
	// made on what was read.
	[[nodiscard]] status_t CheckUnchanged(BString* error);

	// Whether every key state, read again, is what it was before the step.
	[[nodiscard]] bool StatesAre(const XkbKeysBefore& before, BString* error);

	// Whether some key of `result` differs from `base` where X sees it (the
	// control table never does: X makes control characters itself).
	static bool HasChangedKeys(
		const KeymapData& base, const KeymapData& result);

private:
	void AskNames();
	std::vector<std::string> LevelNames(int type) const;
	int FindType(const std::string& name, int levels) const;
	bool OriginalOf(int keycode, XkbKeyImage* image) const;
	bool ChangedSinceRead(bool writing);
	status_t StartWriting(BString* error);
	bool ChangedWhileWriting();
	bool IsOwnNotice(const union _XEvent& event) const;
	status_t PutBackKeys(const XkbKeysBefore& before, BString* error);
	status_t AddTypes(const std::vector<struct XkbTypeSpec>& types);
	void NameTypes();
	status_t Send(const std::vector<std::pair<int, XkbKeyImage>>& keys);
	BString StatesBefore(const std::vector<std::pair<int, XkbKeyImage>>& saved,
		const std::vector<std::pair<int, XkbKeyImage>>& wanted);

	_XDisplay* fDisplay = nullptr;
	BString fName;
	// The request from which on a notice of a keyboard change means that
	// the keyboard read is out of date, and the first of the writes.
	unsigned long fReadFrom = 0;
	unsigned long fWritesFrom = 0;
	int fXkbOpcode = 0;
	int fXkbEvent = 0;
	struct _XkbDesc* fKeyboard = nullptr;
	std::vector<std::string> fTypeNames;
	// The atoms of the type names asked (sorted, each once) and their
	// requests.
	std::vector<unsigned long> fAskedAtoms;
	std::vector<unsigned int> fAtomRequests;
};

} // namespace BPrivate

#endif
