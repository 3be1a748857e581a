// bare_window <width> <height>: the bare Xlib peer of the frame benchmarks.
// A white window that paints itself green on its first Expose and toggles
// one 16 × 16 cell at (35, 54) between green and yellow on each key press,
// one request each, as little as an X client can do for a frame.
#include <X11/Xlib.h>

#include <cstdlib>

int
main(int argc, char** argv)
{
	if (argc != 3)
		return 2;
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return 1;
	const int screen = DefaultScreen(display);
	const unsigned width = atoi(argv[1]), height = atoi(argv[2]);
	Window window = XCreateSimpleWindow(display, RootWindow(display, screen),
		20, 20, width, height, 0, 0, 0xffffff);
	XStoreName(display, window, "Bare Window");
	XSelectInput(display, window, ExposureMask | KeyPressMask);
	XMapWindow(display, window);
	GC gc = XCreateGC(display, window, 0, nullptr);
	bool lit = false;
	bool painted = false;
	for (;;) {
		XEvent event;
		XNextEvent(display, &event);
		if (event.type == Expose && !painted) {
			painted = true;
			XSetForeground(display, gc, 0x329619);
			XFillRectangle(display, window, gc, 0, 0, width, height);
		} else if (event.type == KeyPress) {
			lit = !lit;
			XSetForeground(display, gc, lit ? 0xfad200 : 0x329619);
			XFillRectangle(display, window, gc, 35, 54, 16, 16);
		}
		XFlush(display);
	}
}
