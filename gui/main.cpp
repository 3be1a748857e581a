// Zorvel: shows the raw key codes the keyboard sends and edits the system
// keymap one key at a time.
#include <cstdio>
#include <cstring>

#include <AppIcon.h>
#include <DisplayKeyboard.h>
#include <SingleLaunch.h>
#include <ZorvelVersion.h>

#include "gui/GuiZorvelApp.h"

namespace BPrivate {

// The windows' icon as RGBA rows, made from data/org.zorvel.Zorvel.svg.
extern const char kWindowIcon32[];
extern const size_t kWindowIcon32Size;
extern const char kWindowIcon64[];
extern const size_t kWindowIcon64Size;

} // namespace BPrivate

namespace {

const char kUsage[] =
	"usage: zorvel [-h | --help | --version]\n"
	"Shows the raw key codes the keyboard sends and changes the system\n"
	"keymap one key at a time, in a window on the X display that DISPLAY\n"
	"names. The keymap command does the same from a terminal.\n"
	"See zorvel(1) and keymap(1).\n";

const int kExitUsage = 2;

} // namespace

int
main(int argc, char** argv)
{
	// The options answer without a display.
	if (argc == 2
		&& (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0)) {
		fputs(kUsage, stdout);
		return 0;
	}
	if (argc == 2 && strcmp(argv[1], "--version") == 0) {
		printf("zorvel %s\n", ZORVEL_VERSION);
		return 0;
	}
	if (argc != 1) {
		fputs(kUsage, stderr);
		return kExitUsage;
	}

	// A second start brings the first one's window to the front and ends
	// before it takes a backup, so that the first one's Restore still
	// restores what it found.
	BString note;
	const bool first = BPrivate::TakeSingleLaunch("zorvel", "Zorvel", &note);
	if (note.Length() > 0)
		fprintf(stderr, "zorvel: %s\n", note.String());
	if (!first)
		return 0;

	BPrivate::SetAppIcon({
		{32, 32, (const uint8*)BPrivate::kWindowIcon32,
			BPrivate::kWindowIcon32Size},
		{64, 64, (const uint8*)BPrivate::kWindowIcon64,
			BPrivate::kWindowIcon64Size},
	});
	// Until the user loads a keymap, the system keymap is the desktop's own
	// layout, as `keymap -d` reports it.
	BPrivate::DisplayKeyboard::InstallAsImporter();

	ZorvelApplication* application = new ZorvelApplication;
	application->Run();
	delete application;
	return 0;
}
