// strace's fault injection for the suites: a program killed with SIGKILL
// as it enters the when'th of a set of system calls (counted over all of
// its processes).
#ifndef _STRACE_KILL_H
#define _STRACE_KILL_H

#include <unistd.h>

#include <string>
#include <vector>

// LeakSanitizer cannot work under ptrace (make asan): a traced program runs
// without it.
inline const char kNoLeakCheck[] = "ASAN_OPTIONS=detect_leaks=0";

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
// list ("rename,renameat,renameat2"), each of them counted apart. With
// `path`, only the calls on that path count.
inline std::vector<std::string>
StraceKilling(
	const std::string& syscalls, int when, const std::string& path = "")
{
	std::vector<std::string> argv = {
		FindStrace(), "-f", "-o", "/dev/null", "-E", kNoLeakCheck};
	if (!path.empty())
		argv.insert(argv.end(), {"-P", path});
	argv.insert(argv.end(),
		{"-e", "trace=" + syscalls, "-e",
			"inject=" + syscalls
				+ ":signal=KILL:when=" + std::to_string(when)});
	return argv;
}

#endif
