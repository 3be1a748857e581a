/*
 * Reads the desktop's layout from an X display and puts a changed keymap on it. AskLayout() opens
 * the connection and sends the first requests, ReadLayout() takes the answers (asking first where
 * that was not done), and Apply() uses up the connection they left in fUpdater. Apply() either
 * writes the changed keys through XkbKeyUpdater or has setxkbmap load the desktop's keymap, and
 * fills the record from which PutBack() restores the earlier state. PutBack() and Import() work on
 * connections of their own.
 */
#include "DisplayKeyboard.h"

#include <cstdlib>
#include <cstring>

#include <SystemKeymap.h>

#include "DesktopLayout.h"
#include "DisplayFacts.h"
#include "ProgramRunner.h"
#include "SetxkbmapArguments.h"
#include "XkbKeyUpdater.h"

namespace BPrivate {

namespace {

const char*
DisplayFromEnvironment()
{
	const char* name = getenv("DISPLAY");
	return name != nullptr ? name : "";
}

// Leaves *base untouched on failure and drops the error text. No recorded base is offered, so the
// layout is read afresh.
bool
ImportForSystemKeymap(KeyboardBase* base)
{
	DisplayKeyboard keyboard;
	DesktopLayout layout;
	BString error;
	if (!keyboard.HasDisplay()
		|| keyboard.ReadLayout(&layout, nullptr, &error) != B_OK)
		return false;
	*base = layout.Base();
	return true;
}

} // namespace

DisplayKeyboard::DisplayKeyboard() :
	fName(DisplayFromEnvironment())
{
}

DisplayKeyboard::DisplayKeyboard(const char* displayName) :
	fName(displayName)
{
}

// Defined here because the unique_ptr members need the complete types to delete them.
DisplayKeyboard::~DisplayKeyboard()
{
}

// The name ends up as an argument of xkbcomp and setxkbmap: one that starts
// with '-' would be taken for an option.
status_t
DisplayKeyboard::CheckName(BString* error) const
{
	// *error is left as it was: the status alone tells that there is no display.
	if (!HasDisplay())
		return B_NO_INIT;
	if (fName.ByteAt(0) == '-') {
		*error = BString("\"") << fName << "\" is not a display name";
		return B_BAD_VALUE;
	}
	return B_OK;
}

status_t
DisplayKeyboard::AskLayout(BString* error)
{
	status_t status = CheckName(error);
	fUpdater = std::make_unique<XkbKeyUpdater>();
	if (status == B_OK)
		status = fUpdater->Connect(fName, error);
	if (status == B_OK) {
		// Made before the keyboard is asked, so that its first requests share the round trips of
		// AskKeyboard().
		fFacts = std::make_unique<DisplayFacts>(fUpdater->Connection());
		status = fUpdater->AskKeyboard(error, fFacts.get());
	}
	if (status != B_OK) {
		// The facts go first: their destructor discards pending replies on the connection that the
		// updater holds.
		fFacts.reset();
		fUpdater.reset();
	}
	return status;
}

status_t
DisplayKeyboard::ReadLayout(
	DesktopLayout* layout, const KeyboardBase* recorded, BString* error)
{
	status_t status = fFacts == nullptr ? AskLayout(error) : B_OK;
	if (status != B_OK)
		return status;
	fUpdater->TakeNames();
	status = layout->ReadThrough(
		fName, *fFacts, fUpdater->HoldsOurTypes(), recorded, error);
	// An empty fFacts makes the next ReadLayout() ask again; the updater stays for Apply() when
	// the reading succeeded.
	fFacts.reset();
	if (status != B_OK)
		fUpdater.reset();
	return status;
}

status_t
DisplayKeyboard::Apply(const DesktopLayout& layout, const KeyboardBase& base,
	const KeymapData& result, XkbKeysBefore* before, BString* error)
{
	// Moved into a local so that the connection ends on every return; a second Apply() finds none
	// and opens its own.
	std::unique_ptr<XkbKeyUpdater> opened = std::move(fUpdater);
	status_t status = CheckName(error);
	if (status == B_OK && opened == nullptr) {
		opened = std::make_unique<XkbKeyUpdater>();
		status = opened->Open(fName, error);
	}
	if (status != B_OK)
		return status;
	XkbKeyUpdater& updater = *opened;
	// With no change left the desktop's own keymap comes back whole, as
	// setxkbmap loads it: our types go too. The rules names are those read
	// with the keyboard: after a switch since, they are the old layout's.
	if (!XkbKeyUpdater::HasChangedKeys(base.data, result)
		&& updater.HoldsOurTypes() && layout.HasRuleNames()) {
		status = updater.CheckUnchanged(error);
		if (status != B_OK)
			return status;
		*before = XkbKeysBefore{updater.States(), {}, true};
		SetxkbmapArguments arguments(fName, layout.RuleNames());
		status = RunToSuccess(
			"setxkbmap", arguments.Arguments(), BString(), nullptr, error);
		BString ignored;
		// A setxkbmap that failed may still have changed the keyboard. If the key states are as
		// before, its own status stands; `ignored` keeps its message in *error from being
		// replaced.
		if (status != B_OK && !updater.StatesAre(*before, &ignored))
			return kDisplayOutOfStep;
		return status;
	}
	bool putBackFailed = false;
	status = updater.Update(base.data, result, before, &putBackFailed, error);
	if (status == B_OK && !layout.HasRuleNames())
		updater.CopyToAttached();
	// A failed put-back outweighs the status of the update that led to it.
	return putBackFailed ? kDisplayOutOfStep : status;
}

status_t
DisplayKeyboard::PutBack(const KeyboardBase& base, const KeymapData& earlier,
	const XkbKeysBefore& before, BString* error) const
{
	XkbKeyUpdater updater;
	bool ignored = false;
	status_t status = updater.Open(fName, error);
	// After a reload the earlier changes are written onto the desktop's keymap again, with no
	// record kept for undoing that, and the key states are compared below. Otherwise the saved
	// keys go back directly.
	if (status == B_OK && before.reloaded)
		status = updater.Update(base.data, earlier, nullptr, &ignored, error);
	else if (status == B_OK)
		return updater.PutBack(before, error) == B_OK ? B_OK
													  : kDisplayOutOfStep;
	return status == B_OK && updater.StatesAre(before, error)
		? B_OK
		: kDisplayOutOfStep;
}

status_t
DisplayKeyboard::Import(KeymapData* data, BString* error) const
{
	status_t status = CheckName(error);
	DesktopLayout server;
	// Takes the server's keymap as it stands, so changes applied to the display are part of the
	// result, unlike in ReadLayout() where rules names exist.
	if (status == B_OK)
		status = server.ReadServerKeymap(fName, error);
	if (status == B_OK)
		*data = server.Base().data;
	return status;
}

void
DisplayKeyboard::InstallAsImporter()
{
	SetKeymapImporter(ImportForSystemKeymap);
}

} // namespace BPrivate
