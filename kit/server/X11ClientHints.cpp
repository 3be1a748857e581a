/*
 * Collects the process's identity and icon into plain values, ready to be set as window
 * properties.
 */
#include "X11ClientHints.h"

#include <AppIcon.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace BPrivate {

X11ClientHints::X11ClientHints() :
	resourceName(program_invocation_short_name),
	resourceClass(resourceName),
	pid(getpid())
{
	if (!resourceClass.empty())
		resourceClass[0] = toupper((unsigned char)resourceClass[0]);

	// The spare zero byte keeps a cut-off name terminated; on failure the host stays empty.
	char name[HOST_NAME_MAX + 1] = {};
	if (gethostname(name, sizeof(name) - 1) == 0)
		host = name;

	for (const AppIconImage& image : AppIcon()) {
		icon.push_back(image.width);
		icon.push_back(image.height);
		const uint8* pixel = image.rgba;
		for (int32 i = 0; i < image.width * image.height; i++, pixel += 4) {
			// RGBA bytes 11 22 33 44 (hex) become 0x44112233.
			icon.push_back((unsigned long)pixel[3] << 24
				| (unsigned long)pixel[0] << 16 | (unsigned long)pixel[1] << 8
				| pixel[2]);
		}
	}
}

} // namespace BPrivate
