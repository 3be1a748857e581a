#include "SlabPool.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace BPrivate {

namespace {

// Blocks up to this size come in steps of 16 bytes; above it, in four steps
// for each doubling, so that no block wastes more than a fifth of itself
// (the largest ones leave the end of their slab unused instead).
const size_t kFineLimit = 128;
const int32 kFineClasses = (int32)(kFineLimit / 16);

size_t
PageRounded(size_t size)
{
	const size_t page = (size_t)sysconf(_SC_PAGESIZE);
	return (size + page - 1) / page * page;
}

int32
HighestBit(size_t value)
{
	return 63 - __builtin_clzll((unsigned long long)value);
}

// The pool's own mapping, or null when there is none to be had (then every
// block is mapped on its own).
uint8*
Reserve(size_t bytes)
{
	void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
		MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
	return base != MAP_FAILED ? static_cast<uint8*>(base) : nullptr;
}

} // namespace

SlabPool::SlabSet::SlabSet(size_t slabs) :
	fSlabs(slabs),
	fWords((slabs + 63) / 64)
{
}

void
SlabPool::SlabSet::Add(size_t slab)
{
	fWords[slab / 64] |= (uint64)1 << (slab % 64);
}

void
SlabPool::SlabSet::Remove(size_t slab)
{
	fWords[slab / 64] &= ~((uint64)1 << (slab % 64));
}

size_t
SlabPool::SlabSet::Lowest() const
{
	for (size_t word = 0; word < fWords.size(); word++) {
		if (fWords[word] != 0)
			return word * 64 + (size_t)__builtin_ctzll(fWords[word]);
	}
	return fSlabs;
}

SlabPool::SlabPool(size_t capacity) :
	fBase(Reserve(SlabsFor(capacity) * kSlabSize)),
	fSlabCount(fBase != nullptr ? SlabsFor(capacity) : 0),
	fSlabs(fSlabCount),
	fWithRoom((size_t)SizeClassOf(kLargestBlock) + 1, SlabSet(fSlabCount)),
	fEmpty(fSlabCount)
{
	for (size_t slab = 0; slab < fSlabCount; slab++)
		fEmpty.Add(slab);
}

SlabPool::~SlabPool()
{
	if (fBase != nullptr)
		munmap(fBase, fSlabCount * kSlabSize);
}

size_t
SlabPool::SlabsFor(size_t capacity)
{
	return (capacity + kSlabSize - 1) / kSlabSize;
}

int32
SlabPool::SizeClassOf(size_t size)
{
	if (size <= kFineLimit)
		return (int32)((size + 15) / 16) - (size != 0 ? 1 : 0);
	const int32 bit = HighestBit(size - 1);
	const size_t step = (size_t)1 << (bit - 2);
	const size_t steps = (size + step - 1) / step;
	return kFineClasses + (bit - HighestBit(kFineLimit)) * 4 + (int32)steps - 5;
}

size_t
SlabPool::ClassBlockSize(int32 sizeClass)
{
	if (sizeClass < kFineClasses)
		return (size_t)(sizeClass + 1) * 16;
	const int32 doubling = (sizeClass - kFineClasses) / 4;
	const size_t step = kFineLimit >> 2 << doubling;
	return (size_t)(5 + (sizeClass - kFineClasses) % 4) * step;
}

size_t
SlabPool::BlockSize(size_t size)
{
	return size <= kLargestBlock ? ClassBlockSize(SizeClassOf(size))
								 : PageRounded(size);
}

size_t
SlabPool::Touched() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fTouched * kSlabSize;
}

size_t
SlabPool::InUse() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fInUse * kSlabSize;
}

void*
SlabPool::Allocate(size_t size)
{
	if (size <= kLargestBlock) {
		std::lock_guard<std::mutex> lock(fLock);
		if (void* block = TakeLocked(SizeClassOf(size)))
			return block;
	}
	// As large as the block it stands for, so that any size of the same
	// block size fits it.
	return MapBlock(BlockSize(size));
}

void
SlabPool::Free(void* block, size_t size)
{
	if (!Owns(block)) {
		munmap(block, PageRounded(BlockSize(size)));
		return;
	}
	std::lock_guard<std::mutex> lock(fLock);
	GiveBackLocked(
		(size_t)(static_cast<uint8*>(block) - fBase) / kSlabSize, block);
}

void*
SlabPool::MapBlock(size_t size)
{
	void* block = mmap(nullptr, PageRounded(size), PROT_READ | PROT_WRITE,
		MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	if (block == MAP_FAILED)
		throw std::bad_alloc();
	return block;
}

bool
SlabPool::Owns(const void* block) const
{
	const uint8* address = static_cast<const uint8*>(block);
	return address >= fBase && address < fBase + fSlabCount * kSlabSize;
}

// A block of the class from the lowest slab with room, else from the lowest
// empty slab; null when every slab is in use.
void*
SlabPool::TakeLocked(int32 sizeClass)
{
	SlabSet& withRoom = fWithRoom[(size_t)sizeClass];
	size_t index = withRoom.Lowest();
	if (index == fSlabCount) {
		index = TakeEmptyLocked();
		if (index == fSlabCount)
			return nullptr;
		fSlabs[index].sizeClass = sizeClass;
		withRoom.Add(index);
	}
	Slab& slab = fSlabs[index];
	const size_t blockSize = ClassBlockSize(sizeClass);
	void* block = slab.freeBlocks;
	if (block != nullptr) {
		ASAN_UNPOISON_MEMORY_REGION(block, blockSize);
		slab.freeBlocks = *static_cast<void**>(block);
	} else {
		block = fBase + index * kSlabSize + slab.carved;
		slab.carved += blockSize;
	}
	slab.used++;
	if (IsFull(slab))
		withRoom.Remove(index);
	return block;
}

// The lowest empty slab, taken out of the empty ones; the slab count when
// there is none.
size_t
SlabPool::TakeEmptyLocked()
{
	const size_t index = fEmpty.Lowest();
	if (index == fSlabCount)
		return index;
	fEmpty.Remove(index);
	fInUse++;
	uint8* start = fBase + index * kSlabSize;
	ASAN_UNPOISON_MEMORY_REGION(start, kSlabSize);
	if (index >= fTouched) {
		// In memory at once, so that what the pool has in memory changes
		// only with the slabs it uses, not with how far their blocks reach.
		memset(start, 0, kSlabSize);
		fTouched = index + 1;
	}
	return index;
}

void
SlabPool::GiveBackLocked(size_t index, void* block)
{
	Slab& slab = fSlabs[index];
	*static_cast<void**>(block) = slab.freeBlocks;
	slab.freeBlocks = block;
	ASAN_POISON_MEMORY_REGION(block, ClassBlockSize(slab.sizeClass));
	if (--slab.used != 0) {
		fWithRoom[(size_t)slab.sizeClass].Add(index);
		return;
	}
	fWithRoom[(size_t)slab.sizeClass].Remove(index);
	slab = Slab();
	fEmpty.Add(index);
	fInUse--;
	ASAN_POISON_MEMORY_REGION(fBase + index * kSlabSize, kSlabSize);
}

bool
SlabPool::IsFull(const Slab& slab)
{
	return slab.freeBlocks == nullptr
		&& slab.carved + ClassBlockSize(slab.sizeClass) > kSlabSize;
}

} // namespace BPrivate
