// strace's fault injection for the suites: a program killed with SIGKILL
// as it enters the when'th of a set of system calls (counted over all of
// its processes).
#ifndef _STRACE_KILL_H
#define _STRACE_KILL_H

#include <unistd.h>

#include <string>
#include <vector>

// strace's path in the system's folders; empty when it is not installed.
inline std::string
FindStrace()
{
	for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
		const std::string path = std::string(folder) + "/strace";
		if (access(path.c_str(), X_OK) == 0)
			return path;
	}
	return std::string();
}

// The argv prefix that runs a program so killed; `syscalls` is strace's
// list ("rename,renameat,renameat2").
inline std::vector<std::string>
StraceKilling(const std::string& syscalls, int when)
{
	return {FindStrace(), "-f", "-o", "/dev/null", "-e", "trace=" + syscalls,
		"-e",
		"inject=" + syscalls + ":signal=KILL:when=" + std::to_string(when)};
}

#endif
