/*
 * Encodes a framebuffer as a PNG with libpng, one row at a time, and reports failure through the
 * returned status.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace BPrivate {

status_t
WritePng(const Framebuffer& buffer, const char* path)
{
	if (buffer.Width() == 0 || buffer.Height() == 0)
		return B_BAD_VALUE;
	FILE* file = fopen(path, "wb");
	if (file == NULL)
		return B_ERROR;
	png_structp png =
		png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
	png_infop info = png != NULL ? png_create_info_struct(png) : NULL;
	// Made before setjmp, so that a jump back from libpng does not skip its destructor.
	std::vector<png_byte> row((size_t)buffer.Width() * 3);
	status_t status = B_ERROR;
	// A libpng error returns here with a nonzero value and goes on to the cleanup, with status
	// still B_ERROR.
	if (info != NULL && setjmp(png_jmpbuf(png)) == 0) {
		png_init_io(png, file);
		png_set_IHDR(png, info, buffer.Width(), buffer.Height(), 8,
			PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
			PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
		png_write_info(png, info);
		for (int32 y = 0; y < buffer.Height(); y++) {
			const uint32* pixels = buffer.Row(y);
			for (int32 x = 0; x < buffer.Width(); x++) {
				// A pixel 0x00d8a010 becomes the bytes d8 a0 10; its top byte is dropped.
				row[x * 3] = pixels[x] >> 16 & 0xff;
				row[x * 3 + 1] = pixels[x] >> 8 & 0xff;
				row[x * 3 + 2] = pixels[x] & 0xff;
			}
			png_write_row(png, row.data());
		}
		png_write_end(png, NULL);
		status = B_OK;
	}
	png_destroy_write_struct(&png, &info);
	// Closing flushes buffered bytes, so a full disk may show only here.
	if (fclose(file) != 0)
		status = B_ERROR;
	return status;
}

} // namespace BPrivate
