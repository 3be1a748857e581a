// Makes keymap changes one after another the way the windows make them:
// a fresh snapshot, one SetKey, DumpToFile, LoadKeymapFile.
//
//     hardening_changer <first key> <count> [<keymap folder>]
//
// Change i gives key <first key> + i % 8, in table 1 + i % 9, the character
// U+00C0 + i % 64 (a two-byte one, so that every change is visible); one
// that another load overtook is made again on a fresh snapshot. With a
// keymap folder the command is looked for there first (a recording stand-in).
// With ZORVEL_HARDENING_LOG set to a folder where that stand-in copies its
// standard input as <caller's pid>.last, each load is checked to have been
// given exactly the text this process wrote; the last text loaded is left in
// <pid>.final. One line per change on standard output: "ok", "foreign" (the
// command was given another text) or the failure's reason. Exit status 0
// when every change was loaded and was this process's own.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "model/keymap.h"
#include "model/keymap_commands.h"
#include "model/keymap_runner.h"

namespace {

const int kMaxAttempts = 100;

std::string
LogPath(const char* log, const char* suffix)
{
	return std::string(log) + "/" + std::to_string(getpid()) + suffix;
}

std::string
ReadAll(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// Whether the command was given `text`, as the stand-in recorded it.
bool
WasGiven(const char* log, const BString& text)
{
	return log == nullptr
		|| ReadAll(LogPath(log, ".last"))
		== std::string(text.String(), text.Length());
}

bool
IsOvertaken(const KeymapStatus& status)
{
	return !status.ok && strstr(status.reason.String(), "try again") != nullptr;
}

// Change `i` on a fresh snapshot; a change that another load overtook is
// made again, as its user would.
KeymapStatus
ChangeOnce(int firstKey, int i, BString* text)
{
	KeymapStatus status;
	for (int attempt = 0; attempt < kMaxAttempts; attempt++) {
		BKeymap keymap;
		BChar character;
		character.SetUtf8(0xC0 + i % 64);
		keymap.SetKey(firstKey + i % 8, 1 + i % 9, character);
		*text = keymap.SourceText();
		status = LoadKeymapFile(keymap.DumpToFile());
		if (!IsOvertaken(status))
			break;
	}
	return status;
}

} // namespace

int
main(int argc, char** argv)
{
	if (argc < 3) {
		fprintf(stderr,
			"usage: hardening_changer <first key> <count> [<keymap folder>]\n");
		return 2;
	}
	const int firstKey = atoi(argv[1]);
	const int count = atoi(argv[2]);
	if (argc > 3)
		SetKeymapFolderForTesting(argv[3]);
	const char* log = getenv("ZORVEL_HARDENING_LOG");

	int failures = 0;
	BString lastLoaded;
	for (int i = 0; i < count; i++) {
		BString text;
		const KeymapStatus status = ChangeOnce(firstKey, i, &text);
		if (!status.ok) {
			printf("%s\n", status.reason.String());
			failures++;
		} else if (!WasGiven(log, text)) {
			printf("foreign\n");
			failures++;
		} else {
			printf("ok\n");
			lastLoaded = text;
		}
		fflush(stdout);
	}
	if (log != nullptr)
		std::ofstream(LogPath(log, ".final"), std::ios::binary)
			.write(lastLoaded.String(), lastLoaded.Length());
	return failures == 0 ? 0 : 1;
}
