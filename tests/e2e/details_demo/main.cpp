// details_demo <key code>: the "Key Mapping" window of one key in an
// application of its own, as the key grid opens it, for the end-to-end
// suite. The key may be given in hexadecimal (0x27). Whenever the window's
// lines change (after it is built, after each refresh), the demo prints
// all eleven of them (the key-code line, then lbl0 to lbl9), one per output
// line, each as "<name>=<text>", then "end".
#include <Application.h>
#include <StringView.h>
#include <Window.h>

#include "gui/GuiZorvelInfoWindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

const char* const kLineNames[] = {"lblIndex", "lbl0", "lbl1", "lbl2", "lbl3",
	"lbl4", "lbl5", "lbl6", "lbl7", "lbl8", "lbl9"};

// The lines as printed; empty while no details window is open.
std::string
CurrentLines()
{
	std::string lines;
	BWindow* window;
	for (int32 i = 0; (window = be_app->WindowAt(i)) != NULL; i++) {
		// Locked first: a window that is gone is not touched.
		if (!window->Lock())
			continue;
		if (strcmp(window->Title(), "Key Mapping") != 0) {
			window->Unlock();
			continue;
		}
		for (const char* name : kLineNames) {
			BStringView* line =
				static_cast<BStringView*>(window->FindView(name));
			lines += std::string(name) + "="
				+ (line != NULL ? line->Text() : "") + "\n";
		}
		window->Unlock();
		break;
	}
	return lines;
}

void
ReportChanges()
{
	std::string printed;
	for (;;) {
		std::string lines = CurrentLines();
		if (!lines.empty() && lines != printed) {
			printf("%send\n", lines.c_str());
			fflush(stdout);
			printed = lines;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
}

} // namespace

int
main(int argc, char** argv)
{
	char* end = NULL;
	const long key = argc == 2 ? strtol(argv[1], &end, 0) : -1;
	if (argc != 2 || *end != '\0' || key < 0 || key > 127) {
		fprintf(stderr, "usage: details_demo <key code 0-127>\n");
		return 2;
	}
	BApplication application("application/x-vnd.zorvel-details-demo");
	new ZorvelInfoWindow(BRect(150, 250, 610, 585), key);
	std::thread(ReportChanges).detach();
	application.Run();
	return 0;
}
