// A FreeType library whose allocations come from the pool that every such
// library shares (SlabPool.h): what FreeType makes and lets go of for each
// glyph it renders (the bitmap, the auto-hinter's outlines and edges) takes
// the room that the glyphs before it let go of, on whichever thread it
// renders, so that rendering page after page leaves no malloc arena larger
// than the first pages did. The library is set up as FT_Init_FreeType sets
// one up.
#ifndef _POOLED_FREE_TYPE_H
#define _POOLED_FREE_TYPE_H

#include "SlabPool.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYSTEM_H

namespace BPrivate {

class PooledFreeType {
public:
	PooledFreeType();
	PooledFreeType(const PooledFreeType&) = delete;
	PooledFreeType& operator=(const PooledFreeType&) = delete;
	// Closes the library's faces.
	~PooledFreeType();

	// Null when FreeType cannot be started.
	FT_Library Library() const { return fLibrary; }

private:
	static SlabPool& SharedPool();
	static void* Allocate(FT_Memory memory, long size);
	static void Free(FT_Memory memory, void* block);
	static void* Reallocate(
		FT_Memory memory, long current, long size, void* block);

	FT_MemoryRec_ fMemory;
	FT_Library fLibrary = nullptr;
};

} // namespace BPrivate

#endif
