// The glyph cache within its budget: memory that stays flat however many
// glyphs go through it, the glyphs in use kept, and a glyph let go of while
// a drawing holds it still whole.
#include "GlyphCache.h"

#include <gtest/gtest.h>

using BPrivate::Glyph;
using BPrivate::GlyphCache;

namespace {

const size_t kBudget = 64 << 10;

// A 16 × 16 glyph whose coverage is all `shade`.
Glyph
Square(uint8 shade)
{
	Glyph glyph;
	glyph.width = glyph.rows = glyph.advance = 16;
	glyph.coverage.assign(256, shade);
	return glyph;
}

} // namespace

TEST(GlyphCache, StaysWithinItsBudgetAndKeepsTheGlyphsInUse)
{
	GlyphCache cache(kBudget);
	const uint64 inUse = 1u << 20;
	cache.Add(inUse, Square(7));
	for (uint64 key = 0; key < 10000; key++) {
		cache.Add(key, Square((uint8)key));
		ASSERT_LE(cache.Bytes(), kBudget) << key;
		// Drawn at every page, as the picker's labels are.
		if (key % 50 == 0) {
			ASSERT_NE(cache.Find(inUse), nullptr) << key;
		}
	}
	EXPECT_FALSE(cache.Contains(0));
	ASSERT_TRUE(cache.Contains(9999));
	EXPECT_EQ(cache.Find(9999)->coverage[0], (uint8)9999);
	EXPECT_EQ(cache.Find(inUse)->coverage[0], 7);
}

TEST(GlyphCache, AGlyphHeldOutlivesItsPlaceInTheCache)
{
	GlyphCache cache(kBudget);
	GlyphCache::Entry held = cache.Add(1, Square(200));
	// A second add of the key keeps the first glyph.
	EXPECT_EQ(cache.Add(1, Square(9)), held);
	for (uint64 key = 2; key < 10000 && cache.Contains(1); key++)
		cache.Add(key, Square(1));
	EXPECT_FALSE(cache.Contains(1));
	EXPECT_EQ(held->coverage, std::vector<uint8>(256, 200));
}
