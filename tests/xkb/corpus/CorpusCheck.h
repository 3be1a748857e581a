// The invariants of the system keymap on an X display, checked for one
// keyboard setting at a time on a display of the sweep's own, through the
// `keymap` command on PATH and the states that libxkbcommon reads:
//   a  a no-op load (-d | -l) leaves every state as it was
//   b  a changed cell changes exactly the states it stands for, in group 1
//   c  the earlier dump, and --import, give the desktop's own keymap back
//   d  after a layout switch, --apply gives the new layout plus the change
//   e  the XKB option zorvel:changes differs from the plain layout exactly
//      in the changed states
//   f  keys nobody touched are the server's own compile (setxkbmap)
//   g  a refused step leaves the display and the store as they were
#ifndef _CORPUS_CHECK_H
#define _CORPUS_CHECK_H

#include <string>
#include <vector>

#include <KeymapData.h>

#include "CorpusSetting.h"
#include "KeyStates.h"

struct Outcome {
	char invariant; // 'a' .. 'g'
	std::string what; // the step, "shift cell of A"
	std::vector<std::string> lines; // the differing states; none: passed
};

// The invariants' letters and what each says, in order.
extern const char kInvariants[];
const char* InvariantText(char invariant);

// The setting compiled by libxkbcommon from the system's XKB data, with
// the option zorvel:changes added and `firstFolder` searched first unless
// it is empty; null when it does not compile.
xkb_keymap* CompileSetting(
	const CorpusSetting& setting, const std::string& firstFolder);

class CorpusCheck {
public:
	// `display` is an X display of the check's own, `configHome` the
	// XDG_CONFIG_HOME of every `keymap` it runs (private to it).
	CorpusCheck(const std::string& display, const std::string& configHome);

	// Sets the display to `setting` (setxkbmap) and checks each invariant
	// there; the change left in the store is carried to the next setting's
	// layout switch. False when setxkbmap refuses the setting.
	bool Run(const CorpusSetting& setting, std::vector<Outcome>* outcomes);

	// A change the program can make (CorpusCheck.cpp has them).
	struct Change;

private:
	std::string Load(const std::string& text, std::vector<Outcome>* outcomes,
		const std::string& what,
		const std::vector<std::string>& environment = {});
	void CheckChange(const Change& change, const std::string& plain,
		const CorpusSetting& setting, std::vector<Outcome>* outcomes);
	void CheckRefusals(
		const std::string& plain, std::vector<Outcome>* outcomes);
	void CheckOption(const Change& change, const BPrivate::KeymapData& plain,
		const CorpusSetting& setting, std::vector<Outcome>* outcomes);
	std::string StoreText() const;
	KeyStates Snapshot() const { return KeyStates::OfDisplay(fDisplay); }

	std::string fDisplay;
	std::string fConfigHome;
	std::string fFailingBin; // a folder whose xkbcomp always fails
	KeyStates fDesktop; // the current setting as setxkbmap gives it
	bool fCarried = false;
};

#endif
