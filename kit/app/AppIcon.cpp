/*
 * Keeps the program's icon images behind a lock, so that threads can set and read the list at the
 * same time.
 */
#include "AppIcon.h"

#include <mutex>

namespace BPrivate {

namespace {

std::mutex sLock;
std::vector<AppIconImage> sImages;

} // namespace

void
SetAppIcon(const std::vector<AppIconImage>& images)
{
	std::vector<AppIconImage> whole;
	for (const AppIconImage& image : images) {
		// A 32 by 32 image needs 32 * 32 * 4 = 4096 bytes.
		if (image.width > 0 && image.height > 0 && image.rgba != nullptr
			&& image.size == size_t(image.width) * image.height * 4)
			whole.push_back(image);
	}
	std::lock_guard<std::mutex> lock(sLock);
	sImages = whole;
}

std::vector<AppIconImage>
AppIcon()
{
	std::lock_guard<std::mutex> lock(sLock);
	return sImages;
}

} // namespace BPrivate
