// Memory of its own for what many threads make and let go of in turn, as
// glyphs and their rendering are: one mapping, reserved whole and touched
// only as it is used, cut into slabs that each hold blocks of one size, or
// one block of up to a slab. A block let go of is the next one handed out
// of its size, a slab whose blocks are all free is taken again for any
// size, and blocks come from the lowest slab with room, so that the blocks
// in use gather in the first slabs and the others empty. No thread's malloc
// arena holds what the pool holds, whichever thread makes it or lets go of
// it last, and the pool's memory stays where its fullest moment left it,
// never past the mapping. A block larger than a slab, and any block once
// every slab is in use, gets a mapping of its own, unmapped when it is let
// go of. Thread-safe; blocks let go of are poisoned under AddressSanitizer.
#ifndef _SLAB_POOL_H
#define _SLAB_POOL_H

#include <SupportDefs.h>

#include <cstddef>
#include <mutex>
#include <vector>

namespace BPrivate {

class SlabPool {
public:
	// Room for `capacity` bytes of slabs, rounded up to whole slabs.
	explicit SlabPool(size_t capacity);
	SlabPool(const SlabPool&) = delete;
	SlabPool& operator=(const SlabPool&) = delete;
	// Every block is let go of by then.
	~SlabPool();

	// A block of at least `size` bytes, aligned for any object; throws
	// std::bad_alloc when not even a mapping of its own can be had.
	void* Allocate(size_t size);
	// The block that Allocate(size) handed out, or Allocate of any size of
	// the same block size.
	void Free(void* block, size_t size);
	// The bytes a block of `size` takes: a block holds any size up to them.
	static size_t BlockSize(size_t size);
	// The bytes of the slabs ever used, each in memory from its first use
	// on: what the pool's own mapping has in memory.
	size_t Touched() const;
	// The bytes of the slabs that hold a block now.
	size_t InUse() const;

	static constexpr size_t kSlabSize = 32 << 10;
	// The largest block a slab holds; larger ones are mapped each.
	static constexpr size_t kLargestBlock = kSlabSize;

	// The pool as a standard allocator.
	template <typename T>
	struct Allocator {
		typedef T value_type;

		explicit Allocator(SlabPool& owner) :
			pool(&owner)
		{
		}
		template <typename U>
		Allocator(const Allocator<U>& other) :
			pool(other.pool)
		{
		}

		T* allocate(size_t count)
		{
			return static_cast<T*>(pool->Allocate(count * sizeof(T)));
		}
		void deallocate(T* block, size_t count)
		{
			pool->Free(block, count * sizeof(T));
		}
		template <typename U>
		bool operator==(const Allocator<U>& other) const
		{
			return pool == other.pool;
		}

		SlabPool* pool;
	};

private:
	struct Slab {
		int32 sizeClass = 0;
		int32 used = 0; // blocks handed out
		size_t carved = 0; // bytes cut into blocks so far
		void* freeBlocks = nullptr; // blocks let go of, linked through them
	};

	// One bit a slab.
	class SlabSet {
	public:
		explicit SlabSet(size_t slabs);
		void Add(size_t slab);
		void Remove(size_t slab);
		// The lowest slab of the set, or the slab count when it is empty.
		size_t Lowest() const;

	private:
		size_t fSlabs;
		std::vector<uint64> fWords;
	};

	static size_t SlabsFor(size_t capacity);
	static int32 SizeClassOf(size_t size);
	static size_t ClassBlockSize(int32 sizeClass);
	static void* MapBlock(size_t size);
	bool Owns(const void* block) const;
	void* TakeLocked(int32 sizeClass);
	size_t TakeEmptyLocked();
	void GiveBackLocked(size_t index, void* block);
	static bool IsFull(const Slab& slab);

	mutable std::mutex fLock;
	uint8* fBase;
	const size_t fSlabCount;
	std::vector<Slab> fSlabs;
	// For each size class, its slabs that have a free block.
	std::vector<SlabSet> fWithRoom;
	// The slabs no block of which is in use.
	SlabSet fEmpty;
	size_t fInUse = 0;
	size_t fTouched = 0;
};

} // namespace BPrivate

#endif
