// Fallback glyphs rendered on the read-ahead's workers: the same bitmaps as
// those rendered one by one on the drawing thread, whether waited for or
// read ahead while the face is idle, and never more queued than the bound;
// a font the drawing used set up on every worker; the face's drawing
// threads sharing them.
#include "PlainRequest.h"
#include "FallbackFonts.h"
#include "FontFace.h"
#include "GlyphReadAhead.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using BPrivate::FallbackFonts;
using BPrivate::Glyph;
using BPrivate::GlyphReadAhead;
using BPrivate::SizedFace;

namespace {

// A page and a half of ideographs.
const uint32 kFirst = 0x4e00;
const uint32 kCount = 1100;

uint64
Key(uint32 codePoint, int32 size64)
{
	return (uint64)size64 << 32 | codePoint;
}

struct ReadAhead {
	std::mutex lock;
	// Room for every glyph of the tests.
	BPrivate::GlyphCache glyphs{64 << 20};
	GlyphReadAhead readAhead{lock, glyphs, 3};
};

// The glyph's coverage, row after row.
std::vector<uint8>
CoverageOf(const Glyph& glyph)
{
	std::vector<uint8> coverage;
	for (int32 y = 0; y < glyph.rows; y++) {
		const uint8* row = glyph.coverage + (ptrdiff_t)y * glyph.pitch;
		coverage.insert(coverage.end(), row, row + glyph.width);
	}
	return coverage;
}

void
ExpectSameGlyph(const Glyph& glyph, const Glyph& expected, uint32 codePoint)
{
	EXPECT_EQ(glyph.left, expected.left) << std::hex << codePoint;
	EXPECT_EQ(glyph.top, expected.top) << std::hex << codePoint;
	EXPECT_EQ(glyph.width, expected.width) << std::hex << codePoint;
	EXPECT_EQ(glyph.rows, expected.rows) << std::hex << codePoint;
	EXPECT_EQ(glyph.advance, expected.advance) << std::hex << codePoint;
	EXPECT_TRUE(CoverageOf(glyph) == CoverageOf(expected))
		<< std::hex << codePoint;
}

// Each glyph of the cache equals the one the face renders on this thread.
void
ExpectRenderedOneByOne(
	ReadAhead& ahead, SizedFace& face, int32 size64, uint32 count)
{
	std::lock_guard<std::mutex> lock(ahead.lock);
	for (uint32 codePoint = kFirst; codePoint < kFirst + count; codePoint++) {
		auto found = ahead.glyphs.Find(Key(codePoint, size64));
		ASSERT_NE(found, nullptr) << std::hex << codePoint;
		Glyph expected;
		ASSERT_TRUE(RenderGlyph(face, codePoint, size64, expected));
		ExpectSameGlyph(*found, expected, codePoint);
	}
}

// Whether every glyph of the range is cached within a few seconds.
bool
AllCachedSoon(ReadAhead& ahead, int32 size64)
{
	const auto deadline =
		std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (std::chrono::steady_clock::now() < deadline) {
		{
			std::lock_guard<std::mutex> lock(ahead.lock);
			uint32 cached = 0;
			for (uint32 i = 0; i < kCount; i++)
				cached += ahead.glyphs.Contains(Key(kFirst + i, size64));
			if (cached == kCount)
				return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	return false;
}

class GlyphReadAheadTest : public testing::Test {
protected:
	void SetUp() override
	{
		fFace = fFallbacks.FaceFor(kFirst);
		ASSERT_NE(fFace, nullptr) << "no font has the ideographs";
	}

	FallbackFonts fFallbacks{PlainRequest};
	SizedFace* fFace = nullptr;
};

} // namespace

TEST_F(GlyphReadAheadTest, GlyphsFromTheWorkersEqualThoseRenderedOneByOne)
{
	struct Case {
		const char* name;
		int32 size64;
		bool soon; // waited for by a drawing, else read ahead when idle
	};
	const Case cases[] = {
		{"waited for, 12 px", 12 * 64, true},
		{"waited for, 25.5 px", 25 * 64 + 32, true},
		{"read ahead, 12 px", 12 * 64, false},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		ReadAhead ahead;
		std::unique_lock<std::mutex> lock(ahead.lock);
		for (uint32 i = 0; i < kCount; i++)
			ahead.readAhead.Request(
				Key(kFirst + i, test.size64), *fFace, test.soon);
		if (test.soon) {
			for (uint32 i = 0; i < kCount; i++)
				ASSERT_TRUE(
					ahead.readAhead.Await(lock, Key(kFirst + i, test.size64)));
			lock.unlock();
		} else {
			lock.unlock();
			ASSERT_TRUE(AllCachedSoon(ahead, test.size64));
		}
		ExpectRenderedOneByOne(ahead, *fFace, test.size64, kCount);
	}
}

// Several drawing threads wait for the same glyphs at once; a glyph asked
// twice is rendered once and stays where it is.
TEST_F(GlyphReadAheadTest, DrawingThreadsWaitForTheSameGlyphs)
{
	const int32 size64 = 16 * 64;
	ReadAhead ahead;
	std::vector<std::vector<BPrivate::GlyphCache::Entry>> seen(3);
	std::vector<std::thread> drawers;
	for (auto& glyphs : seen) {
		drawers.emplace_back([&] {
			std::unique_lock<std::mutex> lock(ahead.lock);
			for (uint32 i = 0; i < kCount; i++)
				ahead.readAhead.Request(
					Key(kFirst + i, size64), *fFace, i < 200);
			for (uint32 i = 0; i < kCount; i++) {
				const uint64 key = Key(kFirst + i, size64);
				ahead.readAhead.NoteUse();
				glyphs.push_back(ahead.readAhead.Await(lock, key)
						? ahead.glyphs.Find(key)
						: nullptr);
			}
		});
	}
	for (std::thread& drawer : drawers)
		drawer.join();
	for (uint32 i = 0; i < kCount; i++) {
		ASSERT_NE(seen[0][i], nullptr) << i;
		EXPECT_EQ(seen[1][i], seen[0][i]) << i;
		EXPECT_EQ(seen[2][i], seen[0][i]) << i;
	}
	ExpectRenderedOneByOne(ahead, *fFace, size64, kCount);
}

// The queue holds a bounded number of glyphs: what is asked beyond it, with
// no worker yet free to take any, is left to the drawing thread.
TEST_F(GlyphReadAheadTest, RequestsBeyondTheBoundAreDropped)
{
	const int32 size64 = 12 * 64;
	const uint32 asked = GlyphReadAhead::kQueueLimit + 900;
	ReadAhead ahead;
	std::unique_lock<std::mutex> lock(ahead.lock);
	for (uint32 i = 0; i < asked; i++)
		ahead.readAhead.Request(Key(kFirst + i, size64), *fFace, true);
	uint32 rendered = 0;
	for (uint32 i = 0; i < asked; i++)
		rendered += ahead.readAhead.Await(lock, Key(kFirst + i, size64));
	EXPECT_EQ(rendered, GlyphReadAhead::kQueueLimit);
	EXPECT_FALSE(ahead.glyphs.Contains(Key(kFirst + asked - 1, size64)));
}

// A font the drawing has used is set up on the workers with a glyph of it,
// though nobody asked for one.
TEST_F(GlyphReadAheadTest, AFontTheDrawingUsedIsSetUpOnTheWorkers)
{
	ReadAhead ahead;
	const uint64 key = Key(kFirst, GlyphReadAhead::kSetUpSize64);
	{
		std::lock_guard<std::mutex> lock(ahead.lock);
		ahead.readAhead.NoteFace(*fFace, kFirst);
		ahead.readAhead.NoteFace(*fFace, kFirst + 1);
	}
	const auto deadline =
		std::chrono::steady_clock::now() + std::chrono::seconds(20);
	bool cached = false;
	while (!cached && std::chrono::steady_clock::now() < deadline) {
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
		std::lock_guard<std::mutex> lock(ahead.lock);
		cached = ahead.glyphs.Contains(key);
	}
	ASSERT_TRUE(cached);
	std::lock_guard<std::mutex> lock(ahead.lock);
	EXPECT_FALSE(
		ahead.glyphs.Contains(Key(kFirst + 1, GlyphReadAhead::kSetUpSize64)))
		<< "a font is set up once";
	Glyph expected;
	ASSERT_TRUE(
		RenderGlyph(*fFace, kFirst, GlyphReadAhead::kSetUpSize64, expected));
	ExpectSameGlyph(*ahead.glyphs.Find(key), expected, kFirst);
}

// Window threads drawing a page of ideographs at once, the read-ahead
// behind them, get the same glyphs, each drawn.
TEST(FontFaceReadAhead, ThreadsDrawingAPageOfIdeographsGetTheSameGlyphs)
{
	std::string page;
	for (uint32 codePoint = 0x5200; codePoint < 0x5200 + 748; codePoint++) {
		page += (char)(0xe0 | codePoint >> 12);
		page += (char)(0x80 | (codePoint >> 6 & 0x3f));
		page += (char)(0x80 | (codePoint & 0x3f));
	}
	BPrivate::FontFace& face = BPrivate::FontFace::Get(BPrivate::kPlainFace);
	std::vector<std::vector<BPrivate::GlyphCache::Entry>> seen(3);
	std::vector<std::thread> drawers;
	for (auto& glyphs : seen) {
		drawers.emplace_back([&] {
			face.GetGlyphs(page.data(), (int32)page.size(), 13, glyphs);
		});
	}
	for (std::thread& drawer : drawers)
		drawer.join();
	ASSERT_EQ(seen[0].size(), 748u);
	for (size_t i = 0; i < seen[0].size(); i++) {
		EXPECT_GT(seen[0][i]->advance, 0) << i;
		EXPECT_GT(seen[0][i]->width * seen[0][i]->rows, 0) << i;
		EXPECT_EQ(seen[1][i], seen[0][i]) << i;
		EXPECT_EQ(seen[2][i], seen[0][i]) << i;
	}
}
