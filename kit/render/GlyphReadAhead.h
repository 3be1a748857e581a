// Renders fallback glyphs on a few threads of its own, for the face whose
// cache it fills: a page of ideographs is hundreds of glyphs that no font
// of the plain face has, each a few tens of microseconds of hinting. The
// glyphs a drawing waits for are rendered at once, in parallel; those read
// ahead for the pages likely drawn next wait until the face has not been
// drawn with for a moment, so that they take no time from the drawing.
// Each worker has its own FreeType library and opens the fonts for itself,
// once, since FreeType objects are not shared between threads (the files'
// bytes are: each is mapped once for the process). Every worker opens
// every font the drawing has used, as soon as it has no glyph to render
// that a drawing waits for, and renders one glyph of it, which sets up the
// font's hinting, so that a page of a font needs no set-up on any worker.
// Each glyph has one worker, by its code point (runs of a few code points
// in turn), so that a page is shared out evenly and every worker renders
// the same glyphs each time they are needed: what FreeType sets up per
// font and script stays as it was after the first visit of every page.
// FreeType's allocations come from a pool (PooledFreeType.h) and the
// glyphs rendered are copied into the cache's own, so that no worker's
// malloc arena grows as glyphs come and go. The face's
// lock guards every call and all the state; the workers are started at the
// first request and stopped with the object, and the queue is bounded (a
// full queue drops requests, which the drawing thread then renders itself,
// as it renders all without workers).
#ifndef _GLYPH_READ_AHEAD_H
#define _GLYPH_READ_AHEAD_H

#include <SupportDefs.h>

#include "Glyph.h"
#include "GlyphCache.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <thread>
#include <unordered_set>
#include <vector>

namespace BPrivate {

class GlyphReadAhead {
public:
	// The cache is keyed by size64 << 32 | code point, like the face's.
	GlyphReadAhead(std::mutex& lock, GlyphCache& glyphs, int32 workerCount);
	// One worker for each processor the process may run on beside the
	// drawing thread, up to four; none on a single one, where the drawing
	// thread renders alone (handing each glyph over would only add the
	// switches).
	static int32 WorkerCountHere();
	GlyphReadAhead(const GlyphReadAhead&) = delete;
	GlyphReadAhead& operator=(const GlyphReadAhead&) = delete;
	// Called without the lock.
	~GlyphReadAhead();

	// Enough to hold the fallback glyphs of every page the picker's block
	// chooser can jump to.
	static constexpr size_t kQueueLimit = 16384;
	// The size a font is set up at when no glyph has been asked for yet.
	static constexpr int32 kSetUpSize64 = 16 * 64;

	bool HasWorkers() const { return fWorkerCount > 0; }
	// The drawing has a glyph of `codePoint` from `face` (which stays in
	// place): every worker is to open it.
	void NoteFace(const SizedFace& face, uint32 codePoint);
	// Queues the glyph of `key` from `face` (which stays in place) unless it
	// is cached, queued or being rendered, or the queue is full; `soon`
	// when a drawing is about to ask for it.
	void Request(uint64 key, const SizedFace& face, bool soon);
	// Waits until the glyph of `key` is no longer queued or being rendered,
	// a queued one moved to the front and those read ahead made soon;
	// whether it is cached now.
	bool Await(std::unique_lock<std::mutex>& lock, uint64 key);
	// A drawing uses the face now.
	void NoteUse();

private:
	typedef std::chrono::steady_clock Clock;

	// A font the workers are to open, with a code point it has a glyph
	// for.
	struct KnownFace {
		const SizedFace* face;
		uint32 codePoint;
	};

	// One worker's glyphs, in the order it takes them, those soon needed
	// first; a key no longer in fJobs (taken by an earlier copy of it) is
	// passed over.
	struct Lane {
		std::deque<uint64> soon;
		std::deque<uint64> later;
	};

	Lane& LaneOf(uint64 key);
	void Start();
	void Work(Lane& lane);
	bool NextJob(std::unique_lock<std::mutex>& lock, Lane& lane, uint64& key);

	std::mutex& fLock;
	GlyphCache& fGlyphs;
	const int32 fWorkerCount;
	std::condition_variable fQueued;
	std::condition_variable fRendered;
	std::vector<Lane> fLanes;
	std::unordered_map<uint64, const SizedFace*> fJobs;
	std::unordered_set<uint64> fRendering;
	std::vector<KnownFace> fFaces;
	// The size of the glyphs last asked for, at which fonts are set up.
	int32 fLastSize64 = 0;
	Clock::time_point fLastUse;
	std::vector<std::thread> fWorkers;
	bool fStopping = false;
};

} // namespace BPrivate

#endif
