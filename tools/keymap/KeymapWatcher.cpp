#include "KeymapWatcher.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <xcb/xcb.h>
// xcb's XKB header names a field "explicit", a C++ keyword.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <DesktopLayout.h>
#include <EscapedText.h>
#include <KeymapChanges.h>
#include <KeymapParser.h>
#include <KeymapStore.h>
#include <XkbOptionFiles.h>
#include <ProgramRunner.h>
#include <TestHook.h>
#include <XwaylandCheck.h>

#include "ChangeIntent.h"
#include "KeymapCommand.h"

using namespace BPrivate;

namespace {

// Loads come in bursts of events (setxkbmap sends several): the check
// waits until the display has been quiet this long.
const int kQuietMs = 15;
// Three re-applies within this time are a fight with something else.
const time_t kFightSeconds = 10;
// The command bounds its own waits (the store's lock, the display step);
// one that runs far longer is stuck and is stopped.
const int32 kApplyTimeoutMs = 30000;

// In test builds, with ZORVEL_KEYMAP_TEST_PINGS set, the watcher deletes
// the root property of this name each time it has handled what came before
// its setting and waits again: the suites' way to know that it saw a load
// and did nothing about it.
const char kPingProperty[] = "_ZORVEL_TEST_PING";

// The watcher's last line when its display goes, made before it can.
char sGoneLine[512];

void
SayTheDisplayWentAway()
{
	ssize_t ignored = write(STDERR_FILENO, sGoneLine, strlen(sGoneLine));
	(void)ignored;
}

// A server that goes while the layout is read through Xlib ends the
// watcher as one that goes while it waits does, not by Xlib's exit.
int
DisplayWentAway(Display*)
{
	SayTheDisplayWentAway();
	_exit(kExitOk);
}

// 60 s; in test builds ZORVEL_KEYMAP_TEST_BACKOFF_SECONDS sets another
// length (TestHook.h).
int
BackOffSeconds()
{
	const char* test = TEST_HOOK("ZORVEL_KEYMAP_TEST_BACKOFF_SECONDS");
	return test != nullptr && atoi(test) > 0 ? atoi(test) : 60;
}

// The store and its keymap; false when there is none that can be read.
bool
ReadStore(StoredKeymap* stored, KeymapData* data)
{
	BString error;
	return KeymapStore().Read(stored, &error) == B_OK
		&& ParseKeymapSource(
			   stored->text.String(), stored->text.Length(), data, &error)
		== B_OK;
}

// A store whose text differs from the base it records; without a base
// (an old store) that is not known here, so it counts as changed.
bool
StoreHasChanges()
{
	StoredKeymap stored;
	KeymapData data;
	return ReadStore(&stored, &data)
		&& (!stored.hasBase
			|| !KeymapChanges::Between(data, stored.base.data).IsEmpty());
}

double
SecondsBetween(const timespec& from, const timespec& to)
{
	return double(to.tv_sec - from.tv_sec) + (to.tv_nsec - from.tv_nsec) / 1e9;
}

timespec
Now()
{
	timespec now;
	clock_gettime(CLOCK_MONOTONIC, &now);
	return now;
}

uint32_t
InternAtom(xcb_connection_t* connection, const char* name)
{
	xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection,
		xcb_intern_atom(connection, 0, strlen(name), name), nullptr);
	uint32_t atom = reply != nullptr ? reply->atom : 0;
	free(reply);
	return atom;
}

// The display a name means, whatever its spelling: ":0", ":0.0", "unix:0"
// and "unix:0.0" are one display (the watcher follows its core keyboard,
// whatever the screen), "host:0" another.
BString
CanonicalDisplay(const BString& display)
{
	char* host = nullptr;
	int number = 0, screen = 0;
	if (xcb_parse_display(display.String(), &host, &number, &screen) == 0)
		return display;
	BString canonical(strcmp(host, "unix") == 0 ? "" : host);
	free(host);
	return canonical << ":" << int32(number);
}

// The watcher's lock file for a display: one per display, in the config
// folder ("watch-:0.lock" would do, but keep to plain characters).
BString
LockPath(const BString& display)
{
	BString name;
	BString canonical = CanonicalDisplay(display);
	for (int32 i = 0; i < canonical.Length(); i++) {
		char c = canonical.ByteAt(i);
		bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
			|| (c >= '0' && c <= '9') || c == '.' || c == '-';
		name << (plain ? c : '_');
	}
	BString folder(KeymapStore().Path());
	folder.Truncate(strrchr(folder.String(), '/') - folder.String());
	return folder << "/watch-" << name << ".lock";
}

} // namespace

int
KeymapWatcher::Run()
{
	// A Wayland session's X display is Xwayland, which its compositor may
	// start only for a client that connects: the watcher never does there.
	const char* display = getenv("DISPLAY");
	const char* wayland = getenv("WAYLAND_DISPLAY");
	if (wayland != nullptr && wayland[0] != '\0') {
		printf("keymap: a Wayland session, whose keyboard the compositor"
			   " sets; nothing to watch\n");
		return kExitOk;
	}
	if (display == nullptr || display[0] == '\0') {
		fprintf(stderr, "keymap: no X display to watch (DISPLAY is not set)\n");
		return kExitOk;
	}
	if (IsXwayland(BString(display))) {
		printf("keymap: display %s is Xwayland, whose keyboard the Wayland"
			   " compositor sets; nothing to watch\n",
			EscapedText(display).String());
		return kExitOk;
	}
	BString refused;
	if (KeymapStore().RefusesRoot(&refused)) {
		fprintf(stderr, "keymap: %s\n", refused.String());
		return kExitFailed;
	}
	if (!StoreHasChanges() && !ChangeIntent(KeymapStore()).Exists()
		&& !XkbOptionFiles().UnsyncedFromAnEarlierBoot())
		return kExitOk;
	KeymapWatcher watcher(display);
	return watcher.Watch();
}

KeymapWatcher::KeymapWatcher(const BString& display) :
	fDisplay(display),
	fShown(EscapedText(display))
{
}

KeymapWatcher::~KeymapWatcher()
{
	if (fConnection != nullptr)
		xcb_disconnect(fConnection);
	if (fLock >= 0)
		close(fLock);
}

int
KeymapWatcher::Watch()
{
	snprintf(sGoneLine, sizeof(sGoneLine),
		"keymap: display %s went away; the watcher ends\n", fShown.String());
	// A request written to a server that has gone is an error the
	// connection reports, not a signal that ends the watcher unheard.
	signal(SIGPIPE, SIG_IGN);
	XSetIOErrorHandler(DisplayWentAway);
	fConnection = xcb_connect(fDisplay.String(), nullptr);
	if (xcb_connection_has_error(fConnection)) {
		fprintf(stderr, "keymap: cannot open display %s\n", fShown.String());
		return kExitDisplayKept;
	}
	int locked = TakeLock();
	if (locked != kLocked)
		return locked;
	if (!SelectEvents()) {
		fprintf(stderr, "keymap: display %s has no XKEYBOARD extension\n",
			fShown.String());
		return kExitDisplayKept;
	}
	sigset_t stop;
	sigemptyset(&stop);
	sigaddset(&stop, SIGTERM);
	sigaddset(&stop, SIGINT);
	sigprocmask(SIG_BLOCK, &stop, nullptr);
	int signals = signalfd(-1, &stop, SFD_CLOEXEC);
	BringUpToDate();
	Wake wake;
	while (
		(wake = WaitForEvents(signals)) != kStopped && wake != kDisplayGone) {
		if (wake == kBackOffOver)
			fBackingOff = false;
		BringUpToDate();
	}
	close(signals);
	if (wake == kDisplayGone)
		SayTheDisplayWentAway();
	return kExitOk;
}

// The store's folder is made (and swept) under the store's lock; then the
// watch lock, a regular file of ours, is taken. kLocked, or the exit status
// after one line: 0 when another watcher runs, 1 when the lock cannot be
// taken.
int
KeymapWatcher::TakeLock()
{
	BString error;
	int storeLock = KeymapStore().Lock(&error);
	if (storeLock >= 0)
		close(storeLock);
	BString path = LockPath(fDisplay);
	fLock = open(path.String(),
		O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
	struct stat info;
	int result = fLock < 0 || fstat(fLock, &info) != 0 ? errno
		: !S_ISREG(info.st_mode)                       ? EINVAL
		: flock(fLock, LOCK_EX | LOCK_NB) != 0         ? errno
													   : 0;
	if (result == 0)
		return kLocked;
	if (result == EWOULDBLOCK) {
		printf(
			"keymap: a watcher runs for display %s already\n", fShown.String());
		return kExitOk;
	}
	fprintf(stderr, "keymap: cannot lock %s: %s\n", EscapedText(path).String(),
		result == EINVAL ? "not a regular file" : strerror(result));
	return kExitFailed;
}

// New keyboards, keymaps loaded, and the root window's rules names.
bool
KeymapWatcher::SelectEvents()
{
	if (!xkb_x11_setup_xkb_extension(fConnection, XKB_X11_MIN_MAJOR_XKB_VERSION,
			XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS,
			nullptr, nullptr, &fXkbEvent, nullptr))
		return false;
	uint16_t events =
		XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
	uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS
		| XCB_XKB_MAP_PART_MODIFIER_MAP;
	xcb_xkb_select_events(fConnection, XCB_XKB_ID_USE_CORE_KBD, events, 0,
		events, mapParts, mapParts, nullptr);
	fRulesAtom = InternAtom(fConnection, "_XKB_RULES_NAMES");
	if (TEST_HOOK("ZORVEL_KEYMAP_TEST_PINGS") != nullptr)
		fPingAtom = InternAtom(fConnection, kPingProperty);
	xcb_screen_t* screen =
		xcb_setup_roots_iterator(xcb_get_setup(fConnection)).data;
	uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
	xcb_change_window_attributes(
		fConnection, screen->root, XCB_CW_EVENT_MASK, &mask);
	// A round trip: the server then has the selection before the first
	// reading of the keyboard, on a connection of its own, and a load in
	// between cannot go unseen.
	free(xcb_get_input_focus_reply(
		fConnection, xcb_get_input_focus(fConnection), nullptr));
	return true;
}

// Blocks until the keyboard changed and the display has been quiet for a
// moment, or until a back-off is over.
KeymapWatcher::Wake
KeymapWatcher::WaitForEvents(int signals)
{
	fChanged = false;
	pollfd fds[2] = {{xcb_get_file_descriptor(fConnection), POLLIN, 0},
		{signals, POLLIN, 0}};
	for (;;) {
		DrainAndAnswer();
		int timeout = fChanged ? kQuietMs : BackOffLeftMs();
		int ready = poll(fds, 2, timeout);
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready == 0)
			return fChanged ? kKeyboardChanged : kBackOffOver;
		if (ready < 0 || (fds[1].revents & POLLIN) != 0)
			return kStopped;
		DrainEvents();
		if (xcb_connection_has_error(fConnection))
			return kDisplayGone;
	}
}

// Until the back-off is over; -1 (no end) when there is none.
int
KeymapWatcher::BackOffLeftMs() const
{
	if (!fBackingOff)
		return -1;
	double left = SecondsBetween(Now(), fBackOffUntil);
	return left > 0 ? int(left * 1000) + 1 : 0;
}

void
KeymapWatcher::DrainEvents()
{
	while (xcb_generic_event_t* event = xcb_poll_for_event(fConnection)) {
		uint8_t type = event->response_type & 0x7f;
		if (type == fXkbEvent)
			fChanged = true;
		else if (type == XCB_PROPERTY_NOTIFY) {
			auto* notify = (xcb_property_notify_event_t*)event;
			fChanged = fChanged || notify->atom == fRulesAtom;
			fPinged = fPinged
				|| (fPingAtom != 0 && notify->atom == fPingAtom
					&& notify->state == XCB_PROPERTY_NEW_VALUE);
		}
		free(event);
	}
}

// Takes the events queued already (a flush or a reply reads them off the
// connection, where poll() no longer sees them); with no change to handle,
// everything before a ping is handled, and it is answered.
void
KeymapWatcher::DrainAndAnswer()
{
	for (;;) {
		DrainEvents();
		if (fChanged || fPingAtom == 0 || !fPinged)
			return;
		fPinged = false;
		xcb_screen_t* screen =
			xcb_setup_roots_iterator(xcb_get_setup(fConnection)).data;
		xcb_delete_property(fConnection, screen->root, fPingAtom);
		xcb_flush(fConnection);
	}
}

// Our own loads need nothing: the server then holds our overlay on the
// recorded base, or the desktop's own keymap where there are no changes.
// After a layout switch the new base is recorded, and the display loaded
// only where there are changes. A change that was cut short, before this
// watcher started or while it ran, is recovered (`keymap --apply` does that
// first): only then can the display's names be trusted; so are the XKB
// option's files after a crash (at login, where the machine went down).
KeymapWatcher::Need
KeymapWatcher::WhatIsNeeded() const
{
	if (ChangeWasCutShort() || XkbOptionFiles().UnsyncedFromAnEarlierBoot())
		return kRecover;
	StoredKeymap stored;
	KeymapData data;
	if (!ReadStore(&stored, &data))
		return kNothing;
	BString error;
	DesktopLayout layout;
	if (layout.ReadFromDisplay(
			fDisplay, stored.hasBase ? &stored.base : nullptr, &error)
		!= B_OK)
		return kNothing;
	const KeymapData& base =
		stored.hasBase ? stored.base.data : layout.Base().data;
	bool changes = !KeymapChanges::Between(data, base).IsEmpty();
	if (!stored.hasBase || !(layout.Base().name == stored.base.name))
		return changes ? kApplyOnNewBase : kRecordBase;
	return changes && !layout.IsServerOverlay() ? kApplyAgain : kNothing;
}

// A load under way holds the store's lock for as long as its bounded steps
// take, and removes its intent record at the end: it is waited for, and
// only a record left after it counts.
bool
KeymapWatcher::ChangeWasCutShort()
{
	KeymapStore store;
	ChangeIntent intent(store);
	if (!intent.Exists())
		return false;
	BString error;
	int lock = store.Lock(&error);
	bool cutShort = intent.Exists();
	if (lock >= 0)
		close(lock);
	return cutShort;
}

// A layout switch is a new base each time. Three re-applies on the same
// base within kFightSeconds, though, are a fight: something else puts its
// own keymap back each time (a desktop settings daemon), and the watcher
// gives way for kBackOffSeconds, saying so; when that is over it brings the
// display up to date whether or not anything happened meanwhile.
bool
KeymapWatcher::IsAFight(const timespec& now)
{
	if (fApplyCount == 3 && SecondsBetween(fApplies[0], now) < kFightSeconds) {
		fprintf(stderr,
			"keymap: something keeps putting another keymap on display %s (a"
			" desktop settings daemon?); the watcher waits %d s before it"
			" applies the changes again\n",
			fShown.String(), BackOffSeconds());
		fBackingOff = true;
		fBackOffUntil = now;
		fBackOffUntil.tv_sec += BackOffSeconds();
		fApplyCount = 0;
		return true;
	}
	if (fApplyCount == 3) {
		memmove(fApplies, fApplies + 1, sizeof(fApplies[0]) * 2);
		fApplyCount = 2;
	}
	fApplies[fApplyCount++] = now;
	return false;
}

void
KeymapWatcher::BringUpToDate()
{
	Need need = WhatIsNeeded();
	if (need == kNothing || (need == kApplyAgain && fBackingOff))
		return;
	if (need == kApplyAgain && IsAFight(Now()))
		return;
	if (ApplyInChild() == kExitOk && need != kRecordBase && need != kRecover) {
		fprintf(stderr, "keymap: the changes are applied to display %s again\n",
			fShown.String());
	}
}

// `keymap --apply` as a child: its deadlines and failures are its own, and
// its lines go to our standard error.
int
KeymapWatcher::ApplyInChild()
{
	ProgramSetup setup;
	setup.outputDescriptor = kProgramOwnDescriptor;
	setup.errorDescriptor = kProgramOwnDescriptor;
	setup.timeoutMs = kApplyTimeoutMs;
	const char* arguments[] = {"--apply", nullptr};
	RunningProgram apply;
	ProgramRun run;
	BString error;
	if (apply.Start("keymap", arguments, setup, &error) != B_OK
		|| apply.Finish(&run, &error) != B_OK) {
		fprintf(stderr, "keymap: %s\n", error.String());
		return kExitDisplayKept;
	}
	return run.exitStatus;
}
