// picker_demo <table> <key>: the character picker alone, as the details
// window opens it, for the end-to-end suite. The key may be given in
// hexadecimal (0x26).
#include <Application.h>

#include <cstdio>
#include <cstdlib>

#include "gui/GuiZorvelSelectWindow.h"

int
main(int argc, char** argv)
{
	char* tableEnd = NULL;
	char* keyEnd = NULL;
	const long table = argc == 3 ? strtol(argv[1], &tableEnd, 0) : 0;
	const long key = argc == 3 ? strtol(argv[2], &keyEnd, 0) : -1;
	if (argc != 3 || *tableEnd != '\0' || *keyEnd != '\0' || table < 1
		|| table > 9 || key < 0 || key > 127) {
		fprintf(stderr, "usage: picker_demo <table 1-9> <key 0-127>\n");
		return 2;
	}
	BApplication application("application/x-vnd.zorvel-picker-demo");
	new ZorvelSelectWindow(BRect(50, 50, 750, 570), table, key);
	application.Run();
	return 0;
}
