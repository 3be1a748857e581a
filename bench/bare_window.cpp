// bare_window <width> <height> [text]: the bare Xlib peer of the frame
// benchmarks. A white window that paints itself green on its first Expose
// and toggles one 16 × 16 cell at (35, 54) between green and yellow on each
// key press, one request each, as little as an X client can do for a
// frame. With "text" it is the floor of a client that draws text found
// through fontconfig: on a thread of its own from its start, while it
// connects and the window maps, it sets fontconfig up, loads the face it
// matches for DejaVu Sans and renders the glyphs of a few labels, and it
// paints its first frame once they are there.
#include <X11/Xlib.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <cstring>
#include <thread>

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

} // namespace

int
main(int argc, char** argv)
{
	if (argc != 3 && !(argc == 4 && strcmp(argv[3], "text") == 0))
		return 2;
	std::thread fonts;
	if (argc == 4)
		fonts = std::thread(RenderLabels);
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
