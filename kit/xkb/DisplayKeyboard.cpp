#include "DisplayKeyboard.h"

#include <cstdlib>
#include <cstring>

#include <X11/XKBlib.h>

#include <SystemKeymap.h>

#include "DesktopLayout.h"
#include "ProgramRunner.h"
#include "SetxkbmapArguments.h"
#include "XkbOverlayWriter.h"

namespace BPrivate {

namespace {

const char*
DisplayFromEnvironment()
{
	const char* name = getenv("DISPLAY");
	return name != nullptr ? name : "";
}

bool
ImportForSystemKeymap(KeyboardBase* base)
{
	DisplayKeyboard keyboard;
	DesktopLayout layout;
	BString error;
	if (!keyboard.HasDisplay()
		|| keyboard.ReadLayout(&layout, nullptr, false, &error) != B_OK)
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

// The name ends up as an argument of xkbcomp and setxkbmap: one that starts
// with '-' would be taken for an option.
status_t
DisplayKeyboard::CheckName(BString* error) const
{
	if (!HasDisplay())
		return B_NO_INIT;
	if (fName.ByteAt(0) == '-') {
		*error = BString("\"") << fName << "\" is not a display name";
		return B_BAD_VALUE;
	}
	return B_OK;
}

status_t
DisplayKeyboard::ReadLayout(DesktopLayout* layout, const KeyboardBase* recorded,
	bool forDisplayStep, BString* error) const
{
	status_t status = CheckName(error);
	return status == B_OK
		? layout->ReadFromDisplay(fName, recorded, forDisplayStep, error)
		: status;
}

// The server's number of key types and its lowest keycode, which the new
// keymap must fit.
status_t
DisplayKeyboard::ServerFit(
	const XkbOverlayWriter& writer, XkbServerFit* fit, BString* error) const
{
	int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
	Display* display = XkbOpenDisplay(
		fName.String(), nullptr, nullptr, &major, &minor, &reason);
	if (display == nullptr) {
		*error = BString("cannot open display ") << fName;
		return B_ERROR;
	}
	XkbDescPtr keyboard = XkbGetMap(display, XkbKeyTypesMask, XkbUseCoreKbd);
	if (keyboard != nullptr) {
		int32 spares = keyboard->map->num_types - writer.DesktopTypeCount()
			- XkbOverlayWriter::kTypeCount;
		fit->spareTypes = spares > 0 ? spares : 0;
		fit->minimumKeycode = keyboard->min_key_code == 8 ? 9 : 8;
		XkbFreeKeyboard(keyboard, 0, True);
	} else
		*error = BString("cannot read the keyboard of display ") << fName;
	XCloseDisplay(display);
	return keyboard != nullptr ? B_OK : B_ERROR;
}

status_t
DisplayKeyboard::Apply(DesktopLayout* desktop, const KeyboardBase& base,
	const KeymapData& result, BString* error) const
{
	status_t status = CheckName(error);
	if (status == B_OK)
		status = desktop->CompileKeymap(error);
	if (status != B_OK)
		return status;
	const DesktopLayout& layout = *desktop;
	// Without rules names the server's keymap is written on (Xwayland's,
	// from the compositor): the keys to write are those where it differs
	// from the result, which after a load of ours undoes what that load
	// changed and no longer changes.
	XkbOverlayWriter writer(
		layout.Keymap(), layout.HasRuleNames() ? base : layout.Base(), result);
	bool changed = writer.HasChangedKeys();
	if (!changed && (!layout.IsServerOverlay() || !layout.HasRuleNames()))
		return B_OK;
	if (!changed && layout.HasRuleNames()) {
		SetxkbmapArguments arguments(fName, layout.RuleNames(), false);
		status = RunToSuccess(
			"setxkbmap", arguments.Arguments(), BString(), nullptr, error);
		if (status == B_OK)
			desktop->SetServerOverlay(false);
		return status;
	}
	XkbServerFit fit;
	if (ServerFit(writer, &fit, error) != B_OK)
		return B_ERROR;
	BString keymap = layout.HasRuleNames()
		? writer.Keymap(layout.Components(), fit)
		: writer.OnKeymapText(fit);
	const char* arguments[] = {"-w", "0", "-", fName.String(), nullptr};
	status = RunToSuccess("xkbcomp", arguments, keymap, nullptr, error);
	if (status == B_OK)
		desktop->SetServerOverlay(true);
	return status;
}

status_t
DisplayKeyboard::Import(KeymapData* data, BString* error) const
{
	status_t status = CheckName(error);
	DesktopLayout server;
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
