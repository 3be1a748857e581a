/*
 * Settles on one whole-number scale from several optional text settings. ScaleForDisplay collects
 * the strings, and ChooseScale decides from them alone, without touching the display or the
 * environment.
 */
#include "ScaleSetting.h"

#include "PixelRect.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace BPrivate {

namespace {

// A whole number and nothing else (blanks around it allowed).
bool
ParseWhole(const char* text, long* value)
{
	if (text == nullptr)
		return false;
	char* end = nullptr;
	// strtol reports overflow only through errno, which must be cleared first.
	errno = 0;
	*value = strtol(text, &end, 10);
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
	// 96 gives 1, 192 gives 2 and 240 gives 3.
	return dpi >= 240 ? 3 : dpi >= 144 ? 2 : 1;
}

} // namespace

int32
ChooseScale(const char* zorvelScale, const char* gdkScale, const char* xftDpi)
{
	for (const char* setting : {zorvelScale, gdkScale}) {
		long value;
		// The first whole number ends the search even when out of range: "0" gives 1, while "2.5"
		// falls through to the next setting.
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
		// Copied out because the value points into the database, which is destroyed below.
		if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value)
			&& value.addr != nullptr)
			dpi.assign(value.addr, strnlen(value.addr, value.size));
		XrmDestroyDatabase(database);
	}
	return ChooseScale(getenv("ZORVEL_SCALE"), getenv("GDK_SCALE"),
		dpi.empty() ? nullptr : dpi.c_str());
}

} // namespace BPrivate
