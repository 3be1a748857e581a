// bare_window <width> <height> [text | threads]: the bare Xlib peer of the
// frame benchmarks. A white window that paints itself green on its first
// Expose and toggles one 16 × 16 cell at (35, 54) between green and yellow
// on each key press, one request each, as little as an X client can do for
// a frame. With "text" it is the floor of a client that draws text found
// through fontconfig: on a thread of its own from its start, while it
// connects and the window maps, it sets fontconfig up, loads the face it
// matches for DejaVu Sans and renders the glyphs of a few labels, and it
// paints its first frame once they are there. With "threads" it is the
// floor of a client whose windows draw on threads of their own while one
// thread owns the connection: a key press is handed to a window thread,
// which fills the cell in its picture and hands it back, and the cell is
// put from the picture; so is the first frame, on the first Expose, by a
// window thread made once the window is mapped.
#include <X11/Xlib.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const char kLabels[] = "Keyboard Layout Key(s) pressed hex value : "
					   "No key(s) pressed Click over a key to see the "
					   "keymap info File About";

void
RenderLabels()
{
	FcPattern* pattern = FcPatternCreate();
	FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)"DejaVu Sans");
	FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result;
	FcPattern* match = FcFontMatch(nullptr, pattern, &result);
	FcChar8* file = nullptr;
	FT_Library library;
	FT_Face face;
	if (match == nullptr
		|| FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch
		|| FT_Init_FreeType(&library) != 0
		|| FT_New_Face(library, (const char*)file, 0, &face) != 0)
		abort();
	FT_Set_Char_Size(face, 0, 10 * 64, 72, 72);
	for (const char* c = kLabels; *c != '\0'; c++)
		FT_Load_Char(face, (unsigned char)*c,
			FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP);
}

// What the window thread of "threads" says it drew.
const char kDrewFrame = 'f';
const char kDrewCell = 'c';

// The window thread of "threads": draws the first frame and each key press
// into the picture and says so through the pipe.
class WindowThread {
public:
	WindowThread(unsigned width, unsigned height) :
		fPicture(width * height, 0xffffff),
		fWidth(width)
	{
		if (pipe(fDrawn) != 0)
			abort();
		fThread = std::thread([this] { Run(); });
	}

	void Post()
	{
		std::lock_guard<std::mutex> lock(fLock);
		fPresses++;
		fPosted.notify_one();
	}

	void PostFrame()
	{
		std::lock_guard<std::mutex> lock(fLock);
		fFrame = true;
		fPosted.notify_one();
	}

	uint32_t* Picture() { return fPicture.data(); }
	int DrawnFd() const { return fDrawn[0]; }

private:
	void Run()
	{
		bool lit = false;
		for (;;) {
			std::unique_lock<std::mutex> lock(fLock);
			fPosted.wait(lock, [this] { return fFrame || fPresses > 0; });
			const char drew = fFrame ? kDrewFrame : kDrewCell;
			if (fFrame)
				fFrame = false;
			else
				fPresses--;
			lock.unlock();
			if (drew == kDrewFrame) {
				std::fill(fPicture.begin(), fPicture.end(), 0x329619u);
			} else {
				lit = !lit;
				for (unsigned y = 54; y < 70; y++)
					std::fill_n(&fPicture[y * fWidth + 35], 16,
						lit ? 0xfad200u : 0x329619u);
			}
			if (write(fDrawn[1], &drew, 1) != 1)
				abort();
		}
	}

	std::vector<uint32_t> fPicture;
	unsigned fWidth;
	std::mutex fLock;
	std::condition_variable fPosted;
	int fPresses = 0;
	bool fFrame = false;
	int fDrawn[2];
	std::thread fThread;
};

// The "threads" loop: X events and the window thread's pictures, each put
// as the window thread hands it back.
[[noreturn]] void
RunThreaded(Display* display, Window window, unsigned width, unsigned height)
{
	WindowThread drawer(width, height);
	const int screen = DefaultScreen(display);
	XImage* image = XCreateImage(display, DefaultVisual(display, screen),
		DefaultDepth(display, screen), ZPixmap, 0, (char*)drawer.Picture(),
		width, height, 32, width * 4);
	GC gc = XCreateGC(display, window, 0, nullptr);
	pollfd fds[2] = {
		{ConnectionNumber(display), POLLIN, 0}, {drawer.DrawnFd(), POLLIN, 0}};
	for (;;) {
		while (XPending(display) > 0) {
			XEvent event;
			XNextEvent(display, &event);
			if (event.type == Expose)
				drawer.PostFrame();
			else if (event.type == KeyPress)
				drawer.Post();
		}
		XFlush(display);
		poll(fds, 2, -1);
		char drew;
		if ((fds[1].revents & POLLIN) == 0
			|| read(drawer.DrawnFd(), &drew, 1) != 1)
			continue;
		if (drew == kDrewFrame)
			XPutImage(display, window, gc, image, 0, 0, 0, 0, width, height);
		else
			XPutImage(display, window, gc, image, 35, 54, 35, 54, 16, 16);
	}
}

} // namespace

int
main(int argc, char** argv)
{
	const bool threads = argc == 4 && strcmp(argv[3], "threads") == 0;
	if (argc != 3 && !(argc == 4 && strcmp(argv[3], "text") == 0) && !threads)
		return 2;
	std::thread fonts;
	if (argc == 4 && !threads)
		fonts = std::thread(RenderLabels);
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return 1;
	const int screen = DefaultScreen(display);
	const unsigned width = atoi(argv[1]), height = atoi(argv[2]);
	Window window = XCreateSimpleWindow(display, RootWindow(display, screen),
		20, 20, width, height, 0, 0, 0xffffff);
	XStoreName(
		display, window, threads ? "Bare Window Threads" : "Bare Window");
	XSelectInput(display, window, ExposureMask | KeyPressMask);
	XMapWindow(display, window);
	if (threads)
		RunThreaded(display, window, width, height);
	GC gc = XCreateGC(display, window, 0, nullptr);
	bool lit = false;
	bool painted = false;
	for (;;) {
		XEvent event;
		XNextEvent(display, &event);
		if (event.type == Expose && !painted) {
			painted = true;
			if (fonts.joinable())
				fonts.join();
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
