#include "GlyphCache.h"

#include <cstring>
#include <new>

namespace BPrivate {

namespace {

// The pool's room past the budget: what adding one glyph may take in new
// slabs (its block, its node, its ownership, the tables' buckets) before
// the cache sees that the pool is full and turns.
const size_t kHeadroom = 4 * SlabPool::kSlabSize;
// The blocks of a glyph's shared ownership and of its table node (48 and
// 32 bytes in the pool as libstdc++ lays them out); the buckets come from
// blocks of their own.
const size_t kTableShare = 80;

// Gives a glyph's block back to the pool once no drawing holds it.
struct Release {
	SlabPool* pool;
	size_t bytes;

	void operator()(const Glyph* glyph) const
	{
		pool->Free(const_cast<Glyph*>(glyph), bytes);
	}
};

} // namespace

GlyphCache::GlyphCache(size_t budget) :
	fBudget(budget),
	fPool(budget + kHeadroom),
	fRecent(0, std::hash<uint64>(), std::equal_to<uint64>(),
		Table::allocator_type(fPool)),
	fOlder(0, std::hash<uint64>(), std::equal_to<uint64>(),
		Table::allocator_type(fPool))
{
}

GlyphCache::Entry
GlyphCache::Find(uint64 key)
{
	auto recent = fRecent.find(key);
	if (recent != fRecent.end())
		return recent->second;
	auto older = fOlder.find(key);
	if (older == fOlder.end())
		return nullptr;
	Entry entry = older->second;
	fOlderBytes -= CostOf(*entry);
	// The node moves over as it is.
	fRecent.insert(fOlder.extract(older));
	CountRecent(*entry);
	return entry;
}

bool
GlyphCache::Contains(uint64 key) const
{
	return fRecent.count(key) != 0 || fOlder.count(key) != 0;
}

GlyphCache::Entry
GlyphCache::Add(uint64 key, const Glyph& glyph)
{
	if (Entry cached = Find(key))
		return cached;
	Entry entry = Copy(glyph);
	fRecent.emplace(key, entry);
	CountRecent(*entry);
	return entry;
}

// The glyph and its coverage, in one block.
size_t
GlyphCache::BlockBytesOf(const Glyph& glyph)
{
	return sizeof(Glyph) + (size_t)glyph.width * glyph.rows;
}

size_t
GlyphCache::CostOf(const Glyph& glyph)
{
	return SlabPool::BlockSize(BlockBytesOf(glyph)) + kTableShare;
}

// The glyph's copy in a block of the pool, its coverage packed behind it.
GlyphCache::Entry
GlyphCache::Copy(const Glyph& glyph)
{
	const size_t bytes = BlockBytesOf(glyph);
	void* block = fPool.Allocate(bytes);
	uint8* coverage = static_cast<uint8*>(block) + sizeof(Glyph);
	for (int32 y = 0; y < glyph.rows; y++) {
		memcpy(coverage + (ptrdiff_t)y * glyph.width,
			glyph.coverage + (ptrdiff_t)y * glyph.pitch, (size_t)glyph.width);
	}
	Glyph* copy = new (block) Glyph(glyph);
	copy->coverage = coverage;
	copy->pitch = glyph.width;
	return Entry(
		copy, Release{&fPool, bytes}, SlabPool::Allocator<Glyph>(fPool));
}

// Counts a glyph just taken into the recent ones, and turns when they fill
// half the budget, or when they fill a quarter of it and the pool's slabs
// in use hold the budget (the blocks free among them spread over many
// sizes). So the pool comes to hold the budget's slabs on the first pages
// that fill it and rarely needs more, and what it has in memory stays as it
// is from then on; a turn that leaves the slabs full is not followed by
// another at once, which would let go of the glyphs just drawn.
void
GlyphCache::CountRecent(const Glyph& glyph)
{
	fRecentBytes += CostOf(glyph);
	if (fRecentBytes < fBudget / 2
		&& (fRecentBytes < fBudget / 4 || fPool.InUse() < fBudget))
		return;
	// The tables keep their buckets from turn to turn.
	fOlder.clear();
	fOlder.swap(fRecent);
	fOlderBytes = fRecentBytes;
	fRecentBytes = 0;
}

} // namespace BPrivate
