// The `keymap` command: prints the system keymap as source text (-d), makes
// the changes of source text from standard input the system keymap on top of
// the desktop's layout (-l), brings the X display up to date with the system
// keymap (--apply, and every -l), drops every change (--import), or keeps
// the changes in force (--watch).
#ifndef _KEYMAP_COMMAND_H
#define _KEYMAP_COMMAND_H

// Every failure leaves the store and the display as they were.
enum {
	kExitOk = 0,
	kExitFailed = 1, // bad input, the store unreadable or unwritable
	kExitDisplayKept = 2, // the display step failed
	kExitUsage = 3 // an unknown option, a missing or an extra argument
};

class KeymapCommand {
public:
	// Runs the command for its arguments and returns its exit status.
	[[nodiscard]] static int Run(int argc, char** argv);

private:
	// --apply: brings the display up to date with the store (the watcher
	// runs it after each change of the keyboard).
	[[nodiscard]] static int Apply();
	[[nodiscard]] static int Dump();
	// FILE, or standard input for "-".
	[[nodiscard]] static int Load(const char* file);
	[[nodiscard]] static int Import();
	[[nodiscard]] static int Help();
	[[nodiscard]] static int Version();
	// One line naming what was wrong (quoting `argument` when given), then
	// the short usage, on standard error.
	[[nodiscard]] static int BadUsage(
		const char* what, const char* argument = nullptr);
};

#endif
