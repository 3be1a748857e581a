// An Xvfb of the test's own: started on a free display (-displayfd, so that
// suites running at once never collide), stopped by its process id.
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

private:
	pid_t fPid = -1;
	std::string fName;
};

#endif
