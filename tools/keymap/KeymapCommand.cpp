#include "KeymapCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <DisplayKeyboard.h>
#include <KeymapParser.h>
#include <KeymapStore.h>
#include <KeymapWriter.h>
#include <ReadLimited.h>
#include <SystemKeymap.h>

using namespace BPrivate;

namespace {

const char kUsage[] =
	"usage: keymap -d | -l | --apply | --import | -h\n"
	"  -d          print the current system keymap as keymap source text\n"
	"  -l          check the keymap source text on standard input, then make\n"
	"              it the system keymap and the X display's keyboard\n"
	"  --apply     make the system keymap the X display's keyboard again\n"
	"  --import    make the X display's keyboard layout the system keymap\n"
	"  -h, --help  print this help\n"
	"The system keymap is kept in $XDG_CONFIG_HOME/zorvel/system.keymap\n"
	"(~/.config/zorvel/system.keymap when XDG_CONFIG_HOME is unset); the X\n"
	"display is the one DISPLAY names (with DISPLAY unset there is none).\n"
	"Exit status: 0 done, 1 bad input or nothing written, 2 the X display\n"
	"kept its old keyboard (after -l the store holds the new keymap all the\n"
	"same), 3 bad usage.\n";

int Fail(const char* message, const char* detail = nullptr)
{
	if (detail != nullptr)
		fprintf(stderr, "keymap: %s: %s\n", message, detail);
	else
		fprintf(stderr, "keymap: %s\n", message);
	return kExitFailed;
}

}	// namespace

int KeymapCommand::Run(int argc, char** argv)
{
	if (argc != 2)
		return Usage(true);
	const char* option = argv[1];
	if (strcmp(option, "-d") == 0)
		return Dump();
	if (strcmp(option, "-l") == 0)
		return Load();
	if (strcmp(option, "--apply") == 0)
		return Apply();
	if (strcmp(option, "--import") == 0)
		return Import();
	if (strcmp(option, "-h") == 0 || strcmp(option, "--help") == 0)
		return Usage(false);
	return Usage(true);
}

int KeymapCommand::Dump()
{
	BString source = CurrentSystemKeymap().source;
	if (fwrite(source.String(), 1, source.Length(), stdout)
			!= (size_t)source.Length() || fflush(stdout) != 0)
		return Fail("cannot write standard output", strerror(errno));
	return kExitOk;
}

// Nothing is written unless the whole input is a valid keymap. The store
// keeps the input bytes as they came, so -d gives back what was loaded.
int KeymapCommand::Load()
{
	BString text;
	int result = ReadLimited(STDIN_FILENO, kKeymapSourceMaxBytes, &text);
	if (result == EFBIG)
		return Fail("input over 1 MiB");
	if (result != 0)
		return Fail("cannot read standard input", strerror(result));

	KeymapData data;
	BString error;
	if (ParseKeymapSource(text.String(), text.Length(), &data, &error) != B_OK)
		return Fail(error.String());
	if (KeymapStore().Replace(text, &error) != B_OK)
		return Fail(error.String());
	return Apply();
}

// The display's layout replaces the store the way -l replaces it; the
// display itself is left as it is.
int KeymapCommand::Import()
{
	DisplayKeyboard keyboard;
	if (!keyboard.HasDisplay())
		return Fail("no X display to import from (DISPLAY is not set)");
	KeymapData data;
	BString error;
	if (keyboard.Import(&data, &error) != B_OK)
		return Fail(error.String());
	if (KeymapStore().Replace(WriteKeymapSource(data), &error) != B_OK)
		return Fail(error.String());
	return kExitOk;
}

// The store as it is, the same keymap that -d prints. Commands that apply at
// once take turns, and each applies the store as it is by its turn, so the
// display ends with the keymap that the store ends with, whatever order two
// loads run in. With no display there is nothing to apply.
int KeymapCommand::Apply()
{
	DisplayKeyboard keyboard;
	if (!keyboard.HasDisplay())
		return kExitOk;
	KeymapStore store;
	BString lockPath = BString(store.Path()) << ".display-lock";
	int lock = open(lockPath.String(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
	if (lock >= 0)
		flock(lock, LOCK_EX);
	BString error;
	status_t status = keyboard.Apply(CurrentSystemKeymap().data, &error);
	if (lock >= 0)
		close(lock);
	if (status == B_OK)
		return kExitOk;
	fprintf(stderr, "keymap: display %s kept its old keyboard: %s\n",
		keyboard.Name().String(), error.String());
	return kExitDisplayKept;
}

int KeymapCommand::Usage(bool asError)
{
	fputs(kUsage, asError ? stderr : stdout);
	return asError ? kExitUsage : kExitOk;
}
