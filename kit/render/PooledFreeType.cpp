#include "PooledFreeType.h"

#include FT_MODULE_H

#include <algorithm>
#include <cstring>
#include <new>

namespace BPrivate {

namespace {

// Room for the faces of every font that the libraries open, with the
// auto-hinter's tables for each script drawn: about 2 MB a library for the
// picker's fonts, one for the drawing and one for each read-ahead worker.
const size_t kPoolCapacity = 32 << 20;
// Each block starts with its size, which FreeType does not give back when
// it lets go of a block; as much room, so that what follows stays aligned.
const size_t kHeader = 16;

SlabPool&
PoolOf(FT_Memory memory)
{
	return *static_cast<SlabPool*>(memory->user);
}

} // namespace

PooledFreeType::PooledFreeType() :
	fMemory{&SharedPool(), Allocate, Free, Reallocate}
{
	if (FT_New_Library(&fMemory, &fLibrary) != 0) {
		fLibrary = nullptr;
		return;
	}
	FT_Add_Default_Modules(fLibrary);
	FT_Set_Default_Properties(fLibrary);
}

PooledFreeType::~PooledFreeType()
{
	if (fLibrary != nullptr)
		FT_Done_Library(fLibrary);
}

// One pool for all, so that each size's slab with room serves every
// library; kept to the end of the process, as the faces of the process's
// own library are.
SlabPool&
PooledFreeType::SharedPool()
{
	static SlabPool* pool = new SlabPool(kPoolCapacity);
	return *pool;
}

// FreeType takes a null block for a failure to allocate.
void*
PooledFreeType::Allocate(FT_Memory memory, long size)
{
	try {
		void* block = PoolOf(memory).Allocate(kHeader + (size_t)size);
		*static_cast<size_t*>(block) = (size_t)size;
		return static_cast<uint8*>(block) + kHeader;
	} catch (const std::bad_alloc&) {
		return nullptr;
	}
}

void
PooledFreeType::Free(FT_Memory memory, void* block)
{
	uint8* start = static_cast<uint8*>(block) - kHeader;
	PoolOf(memory).Free(start, kHeader + *reinterpret_cast<size_t*>(start));
}

// A block whose new size takes as much room stays where it is.
void*
PooledFreeType::Reallocate(
	FT_Memory memory, long current, long size, void* block)
{
	if (SlabPool::BlockSize(kHeader + (size_t)size)
		== SlabPool::BlockSize(kHeader + (size_t)current)) {
		*reinterpret_cast<size_t*>(static_cast<uint8*>(block) - kHeader) =
			(size_t)size;
		return block;
	}
	void* moved = Allocate(memory, size);
	if (moved == nullptr)
		return nullptr;
	memcpy(moved, block, (size_t)std::min(current, size));
	Free(memory, block);
	return moved;
}

} // namespace BPrivate
