// The program's icon, which the display shows with its windows (X11: in the
// window manager's title bars, task bar and switcher). On Be the icon is a
// resource of the executable; here the program hands its pixels over once,
// before its first window opens.
#ifndef _APP_ICON_H
#define _APP_ICON_H

#include <SupportDefs.h>

#include <vector>

namespace BPrivate {

// One size of the icon: width * height pixels of R, G, B and A bytes, rows
// top down. The bytes are not copied: they must stay (static data).
struct AppIconImage {
	int32 width = 0;
	int32 height = 0;
	const uint8* rgba = nullptr;
	size_t size = 0; // bytes at rgba
};

// Sets the icon's sizes (the desktop picks among them); an image whose size
// is not width * height * 4 bytes is left out.
void SetAppIcon(const std::vector<AppIconImage>& images);
// The sizes set, in their order; none until SetAppIcon.
std::vector<AppIconImage> AppIcon();

} // namespace BPrivate

#endif
