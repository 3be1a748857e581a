#include "KeymapTransaction.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <X11/Xlib.h>

#include <EscapedText.h>
#include <KeymapChanges.h>
#include <KeymapParser.h>
#include <ProgramRunner.h>
#include <SystemKeymap.h>
#include <XkbKeyUpdater.h>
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
		display.String());
	XSetIOErrorHandler(ConnectionLost);
	snprintf(sDeadlineMessage, sizeof(sDeadlineMessage),
		"keymap: nothing changed: display %s kept its old keyboard: no answer"
		" within %u s\n",
		display.String(), kDisplayDeadlineSeconds);
	signal(SIGALRM, DeadlinePassed);
	alarm(kDisplayDeadlineSeconds);
}

KeyboardBase
BuiltInBase()
{
	return KeyboardBase{kBuiltInBaseName, BuiltInKeymap().data};
}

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
	fStoreStatus = fStore.Read(&fStored, &fStoreError);
	if (fStoreStatus != B_OK)
		fStored = StoredKeymap{};
	if (!fKeyboard.HasDisplay()) {
		fCurrent = fStored.hasBase ? fStored.base : BuiltInBase();
		return kExitOk;
	}
	StartDisplayDeadline(fKeyboard.Name());
	const KeyboardBase* recorded =
		trustRecorded && fStored.hasBase ? &fStored.base : nullptr;
	if (fKeyboard.ReadLayout(&fLayout, recorded, true, &error) != B_OK)
		return DisplayFailed(fKeyboard, error);
	fCurrent = fLayout.Base();
	// Our own overlay on a server without rules names is no base: the one
	// recorded before it stands.
	if (!fLayout.HasRuleNames() && fLayout.IsServerOverlay() && fStored.hasBase)
		fCurrent = fStored.base;
	return kExitOk;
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
KeymapTransaction::ApplyToDisplay(const KeymapData& result, bool updateKeys)
{
	if (!fKeyboard.HasDisplay())
		return kExitOk;
	BString error;
	KeymapData before;
	status_t status = B_NOT_ALLOWED;
	if (updateKeys && fStored.hasBase && fStored.base == fCurrent
		&& StoreOnCurrentBase(&before, &error) == B_OK)
		status = UpdateChangedKeys(
			fKeyboard.Name(), fCurrent, before, result, &error);
	if (status == B_NOT_ALLOWED)
		status = fKeyboard.Apply(&fLayout, fCurrent, result, &error);
	return status == B_OK ? kExitOk : DisplayFailed(fKeyboard, error);
}

int
KeymapTransaction::Commit(
	const KeymapData& result, const BString* storeText, bool updateKeys)
{
	int status = ApplyToDisplay(result, updateKeys);
	alarm(0);
	if (status != kExitOk)
		return status;
	if (storeText != nullptr && ReplaceStore(*storeText) != kExitOk)
		return kExitFailed;
	WriteWaylandOption(result);
	return kExitOk;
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
	return kExitOk;
}

int
KeymapTransaction::ReplaceStore(const BString& text)
{
	StoredKeymap stored{text, true, fCurrent};
	BString error;
	if (KeepUnreadableStoreAside() != kExitOk)
		return kExitFailed;
	if (fStore.Replace(stored, &error) == B_OK)
		return kExitOk;
	fprintf(stderr, "keymap: %s\n", error.String());
	// The display goes back to what the store still holds.
	KeymapData before = fCurrent.data;
	BString ignored;
	if (fStoreStatus == B_OK && StoreOnCurrentBase(&before, &ignored) != B_OK)
		before = fCurrent.data;
	if (fKeyboard.HasDisplay()) {
		StartDisplayDeadline(fKeyboard.Name());
		fKeyboard.Apply(&fLayout, fCurrent, before, &ignored);
	}
	return kExitFailed;
}

// The same changes for the programs that compile their keyboard with
// libxkbcommon (Wayland compositors); the X display and the store have them
// already, so a failure here is a warning.
void
KeymapTransaction::WriteWaylandOption(const KeymapData& result)
{
	BString notice, error;
	if (XkbOptionFiles().Write(fCurrent, result, &notice, &error) != B_OK) {
		fprintf(stderr,
			"keymap: warning: the XKB option zorvel:changes is as"
			" it was: %s\n",
			error.String());
	} else if (notice.Length() > 0)
		fprintf(stderr, "%s\n", notice.String());
}
