// The glyphs a face has rendered, within a budget of bytes: once the glyphs
// used since the last turn fill half of it (or a quarter, while the slabs
// of the pool in use hold the budget), the turn lets go of those used only
// before it. So memory stays flat however many pages of characters are
// drawn, and the glyphs of what is on screen stay cached. The glyphs and the
// tables live in the cache's own pool (SlabPool.h), whichever thread adds
// them, so that a glyph let go of leaves room that the next one takes, and
// the pool needs no more slabs than the budget's and a few. A drawing holds
// its glyphs, so one let go of while it draws lives until it is done; none
// outlives the cache. The owner's lock guards every call.
#ifndef _GLYPH_CACHE_H
#define _GLYPH_CACHE_H

#include <SupportDefs.h>

#include "Glyph.h"
#include "SlabPool.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace BPrivate {

class GlyphCache {
public:
	typedef std::shared_ptr<const Glyph> Entry;

	explicit GlyphCache(size_t budget);
	GlyphCache(const GlyphCache&) = delete;
	GlyphCache& operator=(const GlyphCache&) = delete;

	// The glyph of `key`, or null; a glyph found counts as used now.
	Entry Find(uint64 key);
	bool Contains(uint64 key) const;
	// Caches a copy of the glyph unless `key` is cached already; the cached
	// one.
	Entry Add(uint64 key, const Glyph& glyph);
	// What the glyphs cached take, about.
	size_t Bytes() const { return fRecentBytes + fOlderBytes; }
	// What the pool's own memory has grown to.
	size_t PoolBytes() const { return fPool.Touched(); }

private:
	typedef std::unordered_map<uint64, Entry, std::hash<uint64>,
		std::equal_to<uint64>,
		SlabPool::Allocator<std::pair<const uint64, Entry>>>
		Table;

	static size_t BlockBytesOf(const Glyph& glyph);
	static size_t CostOf(const Glyph& glyph);
	Entry Copy(const Glyph& glyph);
	void CountRecent(const Glyph& glyph);

	const size_t fBudget;
	SlabPool fPool;
	Table fRecent;
	Table fOlder;
	size_t fRecentBytes = 0;
	size_t fOlderBytes = 0;
};

} // namespace BPrivate

#endif
