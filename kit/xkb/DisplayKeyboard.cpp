#include "DisplayKeyboard.h"

#include <cstdlib>
#include <cstring>

#include <X11/XKBlib.h>

#include <SystemKeymap.h>

#include "DesktopLayout.h"
#include "ProgramRunner.h"
#include "XkbOverlayWriter.h"

namespace BPrivate {

namespace {

const int32 kProgramTimeoutMs = 5000;

const char* DisplayFromEnvironment()
{
	const char* name = getenv("DISPLAY");
	return name != nullptr ? name : "";
}

bool ImportForSystemKeymap(KeyboardBase* base)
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

// Runs a helper program; its first line of output is the reason when it
// fails.
status_t Run(const char* name, const char* const* arguments,
	const BString& input, BString* output, BString* error)
{
	ProgramRun run;
	if (RunProgram(name, arguments, input, kProgramTimeoutMs, &run, error)
			!= B_OK)
		return B_ERROR;
	if (run.exitStatus == 0) {
		if (output != nullptr)
			*output = run.output;
		return B_OK;
	}
	const char* line = run.output.String();
	line += strspn(line, " \n");
	BString first(line, strcspn(line, "\n"));
	*error = BString(name) << (first.Length() > 0 ? ": " : " failed");
	if (first.Length() > 0)
		*error << first;
	else if (run.exitStatus >= 0)
		*error << " with exit status " << int32(run.exitStatus);
	else
		*error << " (killed)";
	return B_ERROR;
}

// setxkbmap's arguments for the desktop's rules names. "-option" with an
// empty value first, or setxkbmap adds the options to those already set.
struct SetxkbmapArguments {
	SetxkbmapArguments(const BString& display, const XkbRuleNames& names,
		bool print)
	{
		Add("-display", display);
		Add("-rules", names.rules);
		Add("-model", names.model);
		Add("-layout", names.layout);
		Add("-variant", names.variant);
		fArguments[fCount++] = "-option";
		fArguments[fCount++] = "";
		Add("-option", names.options);
		if (print)
			fArguments[fCount++] = "-print";
		fArguments[fCount] = nullptr;
	}

	void Add(const char* option, const BString& value)
	{
		if (value.Length() == 0)
			return;
		fArguments[fCount++] = option;
		fArguments[fCount++] = value.String();
	}

	const char* fArguments[20];
	int32 fCount = 0;
};

}	// namespace

DisplayKeyboard::DisplayKeyboard()
	:
	fName(DisplayFromEnvironment())
{
}

DisplayKeyboard::DisplayKeyboard(const char* displayName)
	:
	fName(displayName)
{
}

// The name ends up as an argument of xkbcomp and setxkbmap: one that starts
// with '-' would be taken for an option.
status_t DisplayKeyboard::CheckName(BString* error) const
{
	if (!HasDisplay())
		return B_NO_INIT;
	if (fName.ByteAt(0) == '-') {
		*error = BString("\"") << fName << "\" is not a display name";
		return B_BAD_VALUE;
	}
	return B_OK;
}

status_t DisplayKeyboard::ReadLayout(DesktopLayout* layout,
	const KeyboardBase* recorded, BString* error) const
{
	status_t status = CheckName(error);
	return status == B_OK ? layout->ReadFromDisplay(fName, recorded, error)
		: status;
}

// The server's number of key types and its lowest keycode, which the new
// keymap must fit.
status_t DisplayKeyboard::ServerFit(xkb_keymap* desktop, XkbServerFit* fit,
	BString* error) const
{
	int major = XkbMajorVersion, minor = XkbMinorVersion, reason = 0;
	Display* display = XkbOpenDisplay(fName.String(), nullptr, nullptr, &major,
		&minor, &reason);
	if (display == nullptr) {
		*error = BString("cannot open display ") << fName;
		return B_ERROR;
	}
	XkbDescPtr keyboard = XkbGetMap(display, XkbKeyTypesMask, XkbUseCoreKbd);
	if (keyboard != nullptr) {
		int32 spares = keyboard->map->num_types
			- XkbOverlayWriter::DesktopTypeCount(desktop)
			- XkbOverlayWriter::kTypeCount;
		fit->spareTypes = spares > 0 ? spares : 0;
		fit->minimumKeycode = keyboard->min_key_code == 8 ? 9 : 8;
		XkbFreeKeyboard(keyboard, 0, True);
	} else
		*error = BString("cannot read the keyboard of display ") << fName;
	XCloseDisplay(display);
	return keyboard != nullptr ? B_OK : B_ERROR;
}

status_t DisplayKeyboard::Apply(DesktopLayout* desktop,
	const KeyboardBase& base, const KeymapData& result, BString* error) const
{
	status_t status = CheckName(error);
	if (status == B_OK)
		status = desktop->CompileKeymap(error);
	if (status != B_OK)
		return status;
	const DesktopLayout& layout = *desktop;
	XkbOverlayWriter writer(layout.Keymap(), base, result);
	bool changed = writer.HasChangedKeys();
	if (!changed && !layout.IsServerOverlay())
		return B_OK;
	if (!changed && layout.HasRuleNames()) {
		SetxkbmapArguments arguments(fName, layout.RuleNames(), false);
		return Run("setxkbmap", arguments.fArguments, BString(), nullptr, error);
	}
	XkbServerFit fit;
	if (ServerFit(layout.Keymap(), &fit, error) != B_OK)
		return B_ERROR;
	BString keymap;
	if (layout.HasRuleNames()) {
		SetxkbmapArguments arguments(fName, layout.RuleNames(), true);
		BString printed;
		XkbComponents components;
		if (Run("setxkbmap", arguments.fArguments, BString(), &printed, error)
				!= B_OK)
			return B_ERROR;
		if (!components.Parse(printed)) {
			*error = "setxkbmap -print gave no keymap components";
			return B_ERROR;
		}
		keymap = writer.Keymap(components, fit);
	} else
		keymap = writer.OnKeymapText(fit);
	const char* arguments[] = {"-w", "0", "-", fName.String(), nullptr};
	return Run("xkbcomp", arguments, keymap, nullptr, error);
}

status_t DisplayKeyboard::Import(KeymapData* data, BString* error) const
{
	status_t status = CheckName(error);
	DesktopLayout server;
	if (status == B_OK)
		status = server.ReadServerKeymap(fName, error);
	if (status == B_OK)
		*data = server.Base().data;
	return status;
}

void DisplayKeyboard::InstallAsImporter()
{
	SetKeymapImporter(ImportForSystemKeymap);
}

}	// namespace BPrivate
