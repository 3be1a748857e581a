#include "GlyphCache.h"

namespace BPrivate {

GlyphCache::GlyphCache(size_t budget) :
	fBudget(budget)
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
	Entry entry = std::move(older->second);
	fOlderBytes -= CostOf(*entry);
	fOlder.erase(older);
	KeepRecent(key, entry);
	return entry;
}

bool
GlyphCache::Contains(uint64 key) const
{
	return fRecent.count(key) != 0 || fOlder.count(key) != 0;
}

GlyphCache::Entry
GlyphCache::Add(uint64 key, Glyph glyph)
{
	if (Entry cached = Find(key))
		return cached;
	Entry entry = std::make_shared<const Glyph>(std::move(glyph));
	KeepRecent(key, entry);
	return entry;
}

// The bitmap, the glyph itself, and its share of the tables.
size_t
GlyphCache::CostOf(const Glyph& glyph)
{
	return glyph.coverage.capacity() + sizeof(Glyph) + 64;
}

void
GlyphCache::KeepRecent(uint64 key, Entry entry)
{
	fRecentBytes += CostOf(*entry);
	fRecent.emplace(key, std::move(entry));
	if (fRecentBytes < fBudget / 2)
		return;
	fOlder = std::move(fRecent);
	fOlderBytes = fRecentBytes;
	fRecent = {};
	fRecentBytes = 0;
}

} // namespace BPrivate
