// Saving a framebuffer as a PNG file.
#ifndef _PNG_WRITER_H
#define _PNG_WRITER_H

#include <Framebuffer.h>

namespace BPrivate {

// Writes `buffer` as an 8-bit RGB PNG; B_ERROR when the file cannot be
// written.
status_t WritePng(const Framebuffer& buffer, const char* path);

} // namespace BPrivate

#endif
