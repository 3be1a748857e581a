// The `keymap` command: prints the system keymap as source text (-d) or
// makes source text from standard input the system keymap (-l).
#ifndef _KEYMAP_COMMAND_H
#define _KEYMAP_COMMAND_H

enum {
	kExitOk = 0,
	kExitFailed = 1,	// bad input, or the store or output could not be written
	kExitUsage = 2		// unknown option
};

class KeymapCommand {
public:
	// Runs the command for its arguments and returns its exit status.
	static int Run(int argc, char** argv);

private:
	static int Dump();
	static int Load();
	static int Usage(bool asError);
};

#endif
