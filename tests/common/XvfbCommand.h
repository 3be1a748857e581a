// The command line of an Xvfb of a test's own: the server finds a free
// display itself (-displayfd 3), with the screen the suites draw on and no
// TCP. A server compiles each keymap it loads into
// /var/lib/xkb/server-<display>.xkm, and suites that run side by side in
// private namespaces give their servers the same display numbers: as root
// the server runs in a mount namespace with that folder of its own, so that
// none loads another's keymap.
#ifndef _XVFB_COMMAND_H
#define _XVFB_COMMAND_H

#include <string>
#include <unistd.h>
#include <vector>

inline std::vector<std::string>
XvfbCommand(const std::string& screen, const std::vector<std::string>& extra)
{
	std::vector<std::string> command = {"Xvfb"};
	if (geteuid() == 0) {
		command = {"unshare", "--mount", "--propagation", "private", "sh",
			"-c",
			"[ -d /var/lib/xkb ] && mount -t tmpfs xkb /var/lib/xkb;"
			" exec Xvfb \"$@\"",
			"Xvfb"};
	}
	for (const char* argument : {"-displayfd", "3", "-screen", "0"})
		command.push_back(argument);
	command.push_back(screen);
	for (const char* argument : {"-noreset", "-nolisten", "tcp"})
		command.push_back(argument);
	command.insert(command.end(), extra.begin(), extra.end());
	return command;
}

#endif
