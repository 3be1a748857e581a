// The `keymap` command: prints the system keymap as source text (-d), makes
// source text from standard input the system keymap (-l), applies the system
// keymap to the X display (--apply, and every -l), or makes the display's
// layout the system keymap (--import).
#ifndef _KEYMAP_COMMAND_H
#define _KEYMAP_COMMAND_H

enum {
	kExitOk = 0,
	kExitFailed = 1,	// bad input, or the store or output could not be written
	kExitDisplayKept = 2,	// the X display refused the keymap (-l: the store has it)
	kExitUsage = 3		// unknown option
};

class KeymapCommand {
public:
	// Runs the command for its arguments and returns its exit status.
	static int Run(int argc, char** argv);

private:
	static int Dump();
	static int Load();
	static int Apply();
	static int Import();
	static int Usage(bool asError);
};

#endif
