// The platform's display. Until the X11 backend is built there is none.
#include "DisplayBackend.h"

#include <cstdio>
#include <cstdlib>

namespace BPrivate {

std::unique_ptr<DisplayBackend> CreateDefaultDisplay()
{
	const char* name = getenv("DISPLAY");
	fprintf(stderr, "cannot open display %s\n", name != NULL ? name : "");
	exit(1);
}

}	// namespace BPrivate
