// An Xvfb of the test's own, with no window manager: started on a free
// display (-displayfd, so that suites running at once never collide), stopped
// by its process id, and told to end with the process that started it.
#ifndef _XVFB_SERVER_H
#define _XVFB_SERVER_H

#include <string>
#include <sys/types.h>
#include <vector>

class XvfbServer {
public:
	// `extraArgs` go after the usual ones (e.g. "-extension", "MIT-SHM"
	// turns shared memory off). With `ownIpcNamespace` the server runs in
	// System V IPC namespace of its own, as in a container that cannot
	// reach the client's shared memory; it does not start where the
	// process may not make one (not root).
	explicit XvfbServer(const std::vector<std::string>& extraArgs = {},
		bool ownIpcNamespace = false);
	~XvfbServer();

	// ":N"; empty when Xvfb could not be started.
	const std::string& Name() const { return fName; }
	// Takes the server away at once, as a crash would.
	void Kill();
	pid_t Pid() const { return fPid; }

private:
	pid_t fPid = -1;
	std::string fName;
};

#endif
