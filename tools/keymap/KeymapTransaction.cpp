#include "KeymapTransaction.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

#include <X11/Xlib.h>

#include <EscapedText.h>
#include <KeymapChanges.h>
#include <KeymapParser.h>
#include <ProgramRunner.h>
#include <SystemKeymap.h>
#include <XkbOptionFiles.h>
#include <XkbRuleNames.h>

#include "KeymapCommand.h"

using namespace BPrivate;

namespace {

// Every wait on the X server is bounded: a server that does not answer
// (frozen, or a dead end of a connection) ends the command with the
// display step failed, before anything was written.
const unsigned kDisplayDeadlineSeconds = 8;
char sDeadlineMessage[256];
char sLostMessage[256];

void
DeadlinePassed(int)
{
	KillRunningProgram();
	ssize_t ignored =
		write(STDERR_FILENO, sDeadlineMessage, strlen(sDeadlineMessage));
	(void)ignored;
	_exit(kExitDisplayKept);
}

// A connection lost in the middle of the display step is that step's
// failure, said in our own line, not Xlib's exit.
int
ConnectionLost(Display*)
{
	KillRunningProgram();
	ssize_t ignored = write(STDERR_FILENO, sLostMessage, strlen(sLostMessage));
	(void)ignored;
	_exit(kExitDisplayKept);
}

void
StartDisplayDeadline(const BString& display)
{
	snprintf(sLostMessage, sizeof(sLostMessage),
		"keymap: nothing changed: display %s kept its old keyboard: the"
		" connection was lost\n",
		EscapedText(display).String());
	XSetIOErrorHandler(ConnectionLost);
	// What was already sent may still land once the server runs again;
	// the next load or the watcher brings the display back in step.
	snprintf(sDeadlineMessage, sizeof(sDeadlineMessage),
		"keymap: nothing changed: display %s gave no answer within %u s"
		" (it may be out of step until the next load)\n",
		EscapedText(display).String(), kDisplayDeadlineSeconds);
	signal(SIGALRM, DeadlinePassed);
	alarm(kDisplayDeadlineSeconds);
}

KeyboardBase
BuiltInBase()
{
	return KeyboardBase{kBuiltInBaseName, BuiltInKeymap().data};
}

const char kOutOfStepLine[] = "the display may still hold the change;"
							  " `keymap --apply` brings it in step";

int
DisplayFailed(const DisplayKeyboard& keyboard, const BString& error)
{
	fprintf(stderr,
		"keymap: nothing changed: display %s kept its old keyboard:"
		" %s\n",
		EscapedText(keyboard.Name()).String(), EscapedText(error).String());
	return kExitDisplayKept;
}

} // namespace

KeymapTransaction::KeymapTransaction()
{
}

KeymapTransaction::~KeymapTransaction()
{
	alarm(0);
	if (fLock >= 0)
		close(fLock);
}

int
KeymapTransaction::Begin(bool trustRecorded)
{
	BString error;
	fLock = fStore.Lock(&error);
	if (fLock < 0) {
		fprintf(stderr, "keymap: %s\n", error.String());
		return kExitFailed;
	}
	// The files are read while the server answers the last of the
	// keyboard's requests.
	if (fKeyboard.HasDisplay()) {
		StartDisplayDeadline(fKeyboard.Name());
		if (fKeyboard.AskLayout(&error) != B_OK)
			return DisplayFailed(fKeyboard, error);
	}
	fStoreStatus = fStore.Read(&fStored, &fStoreError);
	if (fStoreStatus != B_OK) {
		fStored.text = "";
		fStored.hasBase = false;
	}
	fInterrupted = fIntent.Exists();
	fOptionUnsure = XkbOptionFiles().UnsyncedFromAnEarlierBoot();
	if (!fKeyboard.HasDisplay()) {
		fCurrent = fStored.hasBase ? fStored.base : BuiltInBase();
		return Recover();
	}
	const KeyboardBase* recorded =
		trustRecorded && fStored.hasBase ? &fStored.base : nullptr;
	if (fKeyboard.ReadLayout(&fLayout, recorded, &error) != B_OK)
		return DisplayFailed(fKeyboard, error);
	fCurrent = fLayout.Base();
	// Our own overlay on a server without rules names is no base: the one
	// recorded before it stands.
	if (!fLayout.HasRuleNames() && fLayout.IsServerOverlay() && fStored.hasBase)
		fCurrent = fStored.base;
	return Recover();
}

// The store says which change holds: the display and the option are made
// what it gives on the current base (the option's files are rebuilt from
// it, not put back one by one), and so are the option's files alone where
// they were written in an earlier boot without syncing (the machine may
// have gone down before they reached the disk). An unreadable store is
// left to the change that follows, which writes all three; so is a change
// cut short seen by a run without a display, which cannot bring the
// display in step and so keeps the record for one that can.
int
KeymapTransaction::Recover()
{
	if ((!fInterrupted && !fOptionUnsure) || fStoreStatus == B_ERROR
		|| (fInterrupted && !fKeyboard.HasDisplay()))
		return kExitOk;
	KeymapData keymap = fCurrent.data;
	BString error;
	if (fStoreStatus == B_OK && StoreOnCurrentBase(&keymap, &error) != B_OK)
		return kExitOk;
	if (fInterrupted) {
		const bool undone = fIntent.From() == fStored.digest;
		fprintf(stderr,
			"keymap: a change of the system keymap was cut short %s %s; the"
			" display and the XKB option follow it again\n",
			undone ? "before it reached" : "after it reached",
			fStore.Path().String());
	}
	return Commit(keymap, nullptr);
}

const KeyboardBase&
KeymapTransaction::RecordedBase() const
{
	return fStored.hasBase ? fStored.base : fCurrent;
}

bool
KeymapTransaction::NamedBase(const BString& name, KeyboardBase* base) const
{
	if (name == fCurrent.name || name == RecordedBase().name) {
		*base = name == fCurrent.name ? fCurrent : RecordedBase();
		return true;
	}
	if (name == kBuiltInBaseName) {
		*base = BuiltInBase();
		return true;
	}
	XkbRuleNames names;
	DesktopLayout layout;
	BString error;
	if (!XkbRuleNames::FromBaseName(name, &names)
		|| layout.Compile(names, &error) != B_OK)
		return false;
	*base = layout.Base();
	return true;
}

status_t
KeymapTransaction::StoreOnCurrentBase(KeymapData* result, BString* error) const
{
	KeymapData stored;
	if (ParseKeymapSource(
			fStored.text.String(), fStored.text.Length(), &stored, error)
		!= B_OK)
		return B_BAD_DATA;
	*result =
		KeymapChanges::Between(stored, RecordedBase().data).On(fCurrent.data);
	return B_OK;
}

int
KeymapTransaction::ApplyToDisplay(const KeymapData& result)
{
	if (!fKeyboard.HasDisplay())
		return kExitOk;
	BString error;
	status_t status =
		fKeyboard.Apply(fLayout, fCurrent, result, &fDisplayBefore, &error);
	if (status == kDisplayOutOfStep)
		return DisplayOutOfStep(error);
	if (status == kKeyboardChanged) {
		// The watcher sees that change too, and applies the changes again.
		fprintf(stderr, "keymap: nothing changed: %s; try again\n",
			EscapedText(error).String());
		return kExitDisplayKept;
	}
	return status == B_OK ? kExitOk : DisplayFailed(fKeyboard, error);
}

int
KeymapTransaction::DisplayOutOfStep(const BString& error) const
{
	fprintf(stderr, "keymap: display %s: %s: %s\n",
		EscapedText(fKeyboard.Name()).String(), EscapedText(error).String(),
		kOutOfStepLine);
	return kExitDisplayKept;
}

// The display first, so that it holds the change as soon as it can, then
// the store, then the option's files, composed (a compile of the base) on
// a thread of their own while the store is written, not before: the
// display step would share the processor with it; a step that fails puts
// back the ones before it.
int
KeymapTransaction::Commit(const KeymapData& result, const BString* storeText)
{
	BString error, notice;
	if (fIntent.Begin(fStored.digest, &error) != B_OK) {
		fprintf(stderr, "keymap: nothing changed: %s\n", error.String());
		return kExitFailed;
	}
	int status = ApplyToDisplay(result);
	alarm(0);
	if (status != kExitOk)
		return Ended(status, true);
	XkbOptionFiles option;
	XkbOptionChange change;
	BString optionError;
	status_t prepared = B_ERROR;
	std::jthread compose([&] {
		prepared = option.Prepare(fCurrent, result, &change, &optionError);
	});
	if (storeText != nullptr && ReplaceStore(*storeText, &error) != kExitOk) {
		const bool putBack = PutDisplayBack();
		if (error.Length() > 0)
			fprintf(stderr, "keymap: %s%s\n",
				putBack ? "nothing changed: " : "", error.String());
		return Ended(putBack ? kExitFailed : kExitDisplayKept, putBack);
	}
	compose.join();
	error = optionError;
	if (prepared != B_OK || option.Install(change, &notice, &error) != B_OK) {
		const bool storeBack = storeText == nullptr || PutStoreBack();
		const bool displayBack = PutDisplayBack();
		int failed = OptionFailed(error, storeBack && displayBack);
		return Ended(
			displayBack ? failed : kExitDisplayKept, storeBack && displayBack);
	}
	// After a kill nothing needs syncing: Recover() rebuilds the option's
	// files from the store; after a crash their mark asks for that.
	if (!fInterrupted || fKeyboard.HasDisplay()) {
		fInterrupted = false;
		fIntent.End();
	}
	if (notice.Length() > 0)
		fprintf(stderr, "%s\n", notice.String());
	return kExitOk;
}

// A change that failed ends its record once all is as it was, and that was
// in step; otherwise the record stays for the next run to recover.
int
KeymapTransaction::Ended(int status, bool inStep)
{
	if (inStep && !fInterrupted)
		fIntent.End();
	return status;
}

// "Nothing changed" only when the steps before were all put back.
int
KeymapTransaction::OptionFailed(const BString& error, bool putBack) const
{
	fprintf(stderr,
		"keymap: %sthe XKB option zorvel:changes cannot be written: %s\n",
		putBack ? "nothing changed: " : "", EscapedText(error).String());
	return kExitFailed;
}

// The display back to what it was before this change, checked against
// every key state it had; false after a line that says it may not be.
bool
KeymapTransaction::PutDisplayBack()
{
	if (!fKeyboard.HasDisplay())
		return true;
	KeymapData before = fCurrent.data;
	BString error;
	if (fStoreStatus == B_OK && StoreOnCurrentBase(&before, &error) != B_OK)
		before = fCurrent.data;
	StartDisplayDeadline(fKeyboard.Name());
	const status_t status =
		fKeyboard.PutBack(fCurrent, before, fDisplayBefore, &error);
	alarm(0);
	if (status == B_OK)
		return true;
	DisplayOutOfStep(
		error.Length() > 0 ? error : BString("it cannot be put back"));
	return false;
}

// The store's old bytes back, or no store, or the unreadable one that was
// kept aside back in its place; false after a line that says it could not
// be.
bool
KeymapTransaction::PutStoreBack()
{
	if (fAside.Length() > 0)
		return ReturnAside();
	BString error;
	if (fStore.PutBack(fStored, fStoreStatus == B_OK, &error) == B_OK)
		return true;
	fprintf(stderr, "keymap: cannot put %s back as it was: %s\n",
		fStore.Path().String(), error.String());
	return false;
}

// A store that could not be read is kept aside, never replaced: the user
// may want what it held.
int
KeymapTransaction::KeepUnreadableStoreAside()
{
	KeymapData data;
	BString error = fStoreError;
	if (fStoreStatus == B_ENTRY_NOT_FOUND
		|| (fStoreStatus == B_OK
			&& ParseKeymapSource(
				   fStored.text.String(), fStored.text.Length(), &data, &error)
				== B_OK))
		return kExitOk;
	BString aside = fStore.Path() + ".bad";
	for (int32 number = 1; access(aside.String(), F_OK) == 0; number++)
		aside = fStore.Path() + ".bad." << number;
	if (rename(fStore.Path().String(), aside.String()) != 0) {
		fprintf(stderr, "keymap: cannot keep the unreadable %s aside: %s\n",
			fStore.Path().String(), strerror(errno));
		return kExitFailed;
	}
	fprintf(stderr,
		"keymap: warning: %s could not be read (%s); it is kept as"
		" %s\n",
		fStore.Path().String(), EscapedText(error).String(), aside.String());
	fAside = aside;
	return kExitOk;
}

// On failure *error says why the store could not be written, the store as
// it was; or it is empty after lines of their own (the store could not be
// kept aside, or not put back from aside).
int
KeymapTransaction::ReplaceStore(const BString& text, BString* error)
{
	StoredKeymap stored{.text = text, .hasBase = true, .base = fCurrent};
	*error = "";
	if (KeepUnreadableStoreAside() != kExitOk)
		return kExitFailed;
	if (fStore.Replace(stored, error) == B_OK)
		return kExitOk;
	if (!ReturnAside()) {
		fprintf(stderr, "keymap: %s\n", error->String());
		*error = "";
	}
	return kExitFailed;
}

// The unreadable store that was kept aside goes back in its place; false
// after a line that says it could not.
bool
KeymapTransaction::ReturnAside()
{
	BString aside = fAside;
	fAside = "";
	if (aside.Length() == 0
		|| rename(aside.String(), fStore.Path().String()) == 0)
		return true;
	fprintf(stderr, "keymap: cannot put %s back as %s: %s\n", aside.String(),
		fStore.Path().String(), strerror(errno));
	return false;
}
