// The platform's display: the X server that $DISPLAY names.
#include "DisplayBackend.h"
#include "X11Display.h"

#include <cstdio>
#include <cstdlib>

namespace BPrivate {

std::unique_ptr<DisplayBackend>
CreateDefaultDisplay()
{
	std::string error;
	std::unique_ptr<X11Display> display = X11Display::Open(nullptr, &error);
	if (display == nullptr) {
		fprintf(stderr, "%s\n", error.c_str());
		exit(1);
	}
	return display;
}

} // namespace BPrivate
