// The glyph cache within its budget: memory that stays flat however many
// glyphs go through it, the glyphs in use kept, and a glyph let go of while
// a drawing holds it still whole.
#include "GlyphCache.h"

#include <gtest/gtest.h>

#include <vector>

using BPrivate::Glyph;
using BPrivate::GlyphCache;

namespace {

const size_t kBudget = 1 << 20;

// Caches a square glyph of `side` pixels whose coverage is all `shade`,
// rendered with rows `pitch` bytes apart, as FreeType may.
GlyphCache::Entry
AddSquare(GlyphCache& cache, uint64 key, uint8 shade, int32 side = 16,
	int32 pitch = 16)
{
	const std::vector<uint8> coverage((size_t)(side * pitch), shade);
	Glyph glyph;
	glyph.width = glyph.rows = glyph.advance = side;
	glyph.coverage = coverage.data();
	glyph.pitch = pitch;
	return cache.Add(key, glyph);
}

std::vector<uint8>
CoverageOf(const GlyphCache::Entry& glyph)
{
	return std::vector<uint8>(
		glyph->coverage, glyph->coverage + glyph->width * glyph->rows);
}

} // namespace

TEST(GlyphCache, StaysWithinItsBudgetAndKeepsTheGlyphsInUse)
{
	GlyphCache cache(kBudget);
	const uint64 inUse = 1u << 30;
	AddSquare(cache, inUse, 7);
	for (uint64 key = 0; key < 20000; key++) {
		AddSquare(cache, key, (uint8)key);
		ASSERT_LE(cache.Bytes(), kBudget) << key;
		// Drawn at every page, as the picker's labels are.
		if (key % 50 == 0) {
			ASSERT_NE(cache.Find(inUse), nullptr) << key;
		}
	}
	EXPECT_FALSE(cache.Contains(0));
	ASSERT_TRUE(cache.Contains(19999));
	EXPECT_EQ(cache.Find(19999)->coverage[0], (uint8)19999);
	EXPECT_EQ(cache.Find(inUse)->coverage[0], 7);
}

TEST(GlyphCache, AGlyphHeldOutlivesItsPlaceInTheCache)
{
	GlyphCache cache(kBudget);
	GlyphCache::Entry held = AddSquare(cache, 1, 200, 16, 20);
	// A second add of the key keeps the first glyph.
	EXPECT_EQ(AddSquare(cache, 1, 9), held);
	// Long after it was let go of, its room would have been taken again.
	for (uint64 key = 2; key < 20000; key++)
		AddSquare(cache, key, 1);
	EXPECT_FALSE(cache.Contains(1));
	EXPECT_EQ(held->pitch, 16);
	EXPECT_EQ(CoverageOf(held), std::vector<uint8>(256, 200));
}

// Rounds of glyphs of many sizes, forth and back, as the picker's pages are
// visited: the memory the cache holds them in grows in the first round
// only, and to no more than the budget and the few slabs one glyph may add.
TEST(GlyphCache, ItsMemoryStopsGrowingAfterTheFirstRound)
{
	const uint64 glyphs = 20000;
	GlyphCache cache(kBudget);
	std::vector<size_t> rounds;
	for (int round = 0; round < 5; round++) {
		for (uint64 i = 0; i < glyphs; i++) {
			const uint64 key = round % 2 == 0 ? i : glyphs - 1 - i;
			AddSquare(cache, key, (uint8)key, 4 + (int32)(key * 7 % 41), 48);
		}
		rounds.push_back(cache.PoolBytes());
	}
	EXPECT_EQ(rounds[4], rounds[0]);
	EXPECT_LE(rounds[4], kBudget + 4 * BPrivate::SlabPool::kSlabSize);
}
