// The glyphs a face has rendered, within a budget of bytes: once the glyphs
// used since the last turn fill half of it, the turn lets go of those used
// only before it. So memory stays flat however many pages of characters are
// drawn, and the glyphs of what is on screen stay cached. A drawing holds
// its glyphs, so one let go of while it draws lives until it is done. The
// owner's lock guards every call.
#ifndef _GLYPH_CACHE_H
#define _GLYPH_CACHE_H

#include <SupportDefs.h>

#include "Glyph.h"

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
	// Caches the glyph unless `key` is cached already; the cached one.
	Entry Add(uint64 key, Glyph glyph);
	// What the glyphs cached take, about.
	size_t Bytes() const { return fRecentBytes + fOlderBytes; }

private:
	static size_t CostOf(const Glyph& glyph);
	void KeepRecent(uint64 key, Entry entry);

	const size_t fBudget;
	std::unordered_map<uint64, Entry> fRecent;
	std::unordered_map<uint64, Entry> fOlder;
	size_t fRecentBytes = 0;
	size_t fOlderBytes = 0;
};

} // namespace BPrivate

#endif
