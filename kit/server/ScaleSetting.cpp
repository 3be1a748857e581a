/*
 * Works out the display's scale and the part of the screen open to windows, from the environment
 * and the X server. ScaleForDisplay gathers the three settings and leaves the choice to
 * ChooseScale. WorkAreaOf reads two root window properties through RootCardinals and falls back to
 * the whole screen when they do not suffice.
 */
#include "ScaleSetting.h"

#include "PixelRect.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace BPrivate {

namespace {

// The root window's CARDINAL property `name` (32-bit items, as longs).
std::vector<long>
RootCardinals(Display* display, Atom name)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	std::vector<long> values;
	if (XGetWindowProperty(display, DefaultRootWindow(display), name, 0, 1024,
			False, XA_CARDINAL, &type, &format, &count, &after, &data)
			== Success
		&& type == XA_CARDINAL && format == 32) {
		const long* items = reinterpret_cast<const long*>(data);
		values.assign(items, items + count);
	}
	if (data != nullptr)
		XFree(data);
	return values;
}

// A whole number and nothing else (blanks around it allowed).
bool
ParseWhole(const char* text, long* value)
{
	if (text == nullptr)
		return false;
	char* end = nullptr;
	errno = 0;
	*value = strtol(text, &end, 10);
	// strtol leaves end at text when there are no digits and sets errno on overflow; a rest such
	// as the .5 of 1.5 fails the last test.
	if (end == text || errno != 0)
		return false;
	while (*end == ' ' || *end == '\t')
		end++;
	return *end == '\0';
}

int32
ScaleOfDpi(const char* xftDpi)
{
	if (xftDpi == nullptr)
		return 1;
	char* end = nullptr;
	const double dpi = strtod(xftDpi, &end);
	if (end == xftDpi)
		return 1;
	return dpi >= 240 ? 3 : dpi >= 144 ? 2 : 1;
}

} // namespace

int32
ChooseScale(const char* zorvelScale, const char* gdkScale, const char* xftDpi)
{
	// The first setting that parses wins, even out of range: 0 becomes 1 and the later ones are
	// not looked at.
	for (const char* setting : {zorvelScale, gdkScale}) {
		long value;
		if (ParseWhole(setting, &value))
			return (int32)std::clamp<long>(value, 1, kMaxDisplayScale);
	}
	return ScaleOfDpi(xftDpi);
}

int32
ScaleForDisplay(Display* display)
{
	std::string dpi;
	if (const char* resources = XResourceManagerString(display)) {
		XrmInitialize();
		XrmDatabase database = XrmGetStringDatabase(resources);
		char* type = nullptr;
		XrmValue value = {};
		// value.addr points into the database, so the text is copied before the database is
		// destroyed.
		if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value)
			&& value.addr != nullptr)
			dpi.assign(value.addr, strnlen(value.addr, value.size));
		XrmDestroyDatabase(database);
	}
	return ChooseScale(getenv("ZORVEL_SCALE"), getenv("GDK_SCALE"),
		dpi.empty() ? nullptr : dpi.c_str());
}

PixelRect
WorkAreaOf(Display* display, Atom workArea, Atom currentDesktop)
{
	const int screen = DefaultScreen(display);
	const PixelRect whole{
		0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
	const std::vector<long> areas = RootCardinals(display, workArea);
	const std::vector<long> current = RootCardinals(display, currentDesktop);
	const size_t desktop = current.empty() ? 0 : (size_t)current[0];
	// Each desktop has four numbers, so desktop 1 needs at least 8 and starts at index 4.
	if (areas.size() < 4 * (desktop + 1))
		return whole;
	const long* area = &areas[4 * desktop];
	// Width and height become edges: 0, 30, 1920, 1050 gives right 1920 and bottom 1080.
	const PixelRect work{(int32)area[0], (int32)area[1],
		(int32)(area[0] + area[2]), (int32)(area[1] + area[3])};
	return work.IsEmpty() ? whole : work.Intersect(whole);
}

} // namespace BPrivate
