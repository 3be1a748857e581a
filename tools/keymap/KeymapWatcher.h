// `keymap --watch`: keeps the system keymap's changes in force on the X
// display. Whenever a keyboard is plugged in, the server resets its keymap
// or the desktop switches layout, it brings the display up to date with the
// store (recording the new base after a switch) through a `keymap --apply`
// of its own, a child that may fail or be slow without ending the watcher;
// its own loads it tells apart and leaves alone. It blocks on the X
// connection in between, and on a timer while it backs off.
#ifndef _KEYMAP_WATCHER_H
#define _KEYMAP_WATCHER_H

#include <ctime>

#include <String.h>

struct xcb_connection_t;

class KeymapWatcher {
public:
	// Runs until SIGTERM or SIGINT (exit status 0) or until the server goes
	// away (exit status 0 after one line). A second watcher for the same
	// display (however DISPLAY spells it) exits 0 at once, saying that one
	// runs; so does one for a user with no changes and no change cut short
	// (silently), one without an X display, and one under Wayland (with one
	// line: the compositor owns the keyboard there). Root with another
	// user's config folder exits 1 with one line, as does a watch lock that
	// is not a regular file.
	[[nodiscard]] static int Run();

private:
	explicit KeymapWatcher(const BString& display);
	~KeymapWatcher();

	[[nodiscard]] int Watch();
	static const int kLocked = -1;
	[[nodiscard]] int TakeLock();
	[[nodiscard]] bool SelectEvents();
	enum Wake { kKeyboardChanged, kBackOffOver, kStopped, kDisplayGone };
	[[nodiscard]] Wake WaitForEvents(int signals);
	void DrainEvents();
	void DrainAndAnswer();
	int BackOffLeftMs() const;
	enum Need { kNothing, kRecordBase, kApplyOnNewBase, kApplyAgain, kRecover };

	void BringUpToDate();
	Need WhatIsNeeded() const;
	static bool ChangeWasCutShort();
	bool IsAFight(const timespec& now);
	static int ApplyInChild();

	BString fDisplay;
	BString fShown; // in messages: its control bytes escaped
	xcb_connection_t* fConnection = nullptr;
	uint8_t fXkbEvent = 0;
	uint32_t fRulesAtom = 0;
	// Test builds: a root property the suites set and wait to see gone
	// (TestHook.h), and whether it was set since the last answer.
	uint32_t fPingAtom = 0;
	bool fPinged = true;
	int fLock = -1;
	bool fChanged = false;
	bool fBackingOff = false;
	// The last re-applies, for the back-off.
	timespec fApplies[3] = {};
	int fApplyCount = 0;
	timespec fBackOffUntil = {};
};

#endif
