// An Xvfb of the test's own, with no window manager: started on a free
// display (-displayfd, so that suites running at once never collide), stopped
// by its process id, and told to end with the process that started it.
#ifndef _XVFB_SERVER_H
#define _XVFB_SERVER_H

#include <string>
#include <sys/types.h>

class XvfbServer {
public:
	XvfbServer();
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
