#include "GlyphReadAhead.h"

#include "PooledFreeType.h"

#include <Processors.h>

#include <algorithm>
#include <map>

namespace BPrivate {

namespace {

// The run of code points that go to one worker, then to the next.
const uint32 kRunPerWorker = 4;
// How long the face is left unused before glyphs are read ahead: a page
// drawing uses it every few microseconds.
const std::chrono::milliseconds kIdleDelay(5);

uint32
CodePointOf(uint64 key)
{
	return (uint32)key;
}

int32
Size64Of(uint64 key)
{
	return (int32)(key >> 32);
}

uint64
KeyOf(uint32 codePoint, int32 size64)
{
	return (uint64)size64 << 32 | codePoint;
}

// One worker's FreeType: its own library and its own face of each font.
class WorkerFonts {
public:
	// The worker's copy of `face`, or null when it cannot be opened.
	SizedFace* Face(const SizedFace& face)
	{
		if (fFreeType.Library() == nullptr)
			return nullptr;
		SizedFace& copy = fFaces[&face];
		if (copy.face == nullptr)
			copy.face = OpenFaceIn(fFreeType.Library(), face.file, face.index);
		return copy.face != nullptr ? &copy : nullptr;
	}

private:
	// Closes the faces when the worker stops.
	PooledFreeType fFreeType;
	std::map<const SizedFace*, SizedFace> fFaces;
};

} // namespace

GlyphReadAhead::GlyphReadAhead(
	std::mutex& lock, GlyphCache& glyphs, int32 workerCount) :
	fLock(lock),
	fGlyphs(glyphs),
	fWorkerCount(workerCount),
	fLanes((size_t)workerCount)
{
}

int32
GlyphReadAhead::WorkerCountHere()
{
	return std::clamp(UsableProcessorCount() - 1, 0, 4);
}

void
GlyphReadAhead::Request(uint64 key, const SizedFace& face, bool soon)
{
	if (fWorkerCount == 0 || fJobs.size() >= kQueueLimit
		|| fGlyphs.Contains(key) || fRendering.count(key) != 0
		|| !fJobs.emplace(key, &face).second)
		return;
	if (fWorkers.empty())
		Start();
	fLastSize64 = Size64Of(key);
	Lane& lane = LaneOf(key);
	(soon ? lane.soon : lane.later).push_back(key);
	fQueued.notify_all();
}

GlyphReadAhead::Lane&
GlyphReadAhead::LaneOf(uint64 key)
{
	return fLanes[CodePointOf(key) / kRunPerWorker % fLanes.size()];
}

void
GlyphReadAhead::NoteFace(const SizedFace& face, uint32 codePoint)
{
	if (fWorkerCount == 0
		|| std::any_of(fFaces.begin(), fFaces.end(),
			[&](const KnownFace& known) { return known.face == &face; }))
		return;
	if (fWorkers.empty())
		Start();
	fFaces.push_back(KnownFace{&face, codePoint});
	fQueued.notify_all();
}

bool
GlyphReadAhead::Await(std::unique_lock<std::mutex>& lock, uint64 key)
{
	if (fJobs.count(key) != 0) {
		// The drawing has reached the glyphs read ahead: they are all
		// needed now.
		for (Lane& lane : fLanes) {
			lane.soon.insert(
				lane.soon.end(), lane.later.begin(), lane.later.end());
			lane.later.clear();
		}
		LaneOf(key).soon.push_front(key);
		fQueued.notify_all();
	}
	fRendered.wait(lock,
		[&] { return fJobs.count(key) == 0 && fRendering.count(key) == 0; });
	return fGlyphs.Contains(key);
}

void
GlyphReadAhead::NoteUse()
{
	fLastUse = Clock::now();
}

GlyphReadAhead::~GlyphReadAhead()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fStopping = true;
	}
	fQueued.notify_all();
	for (std::thread& worker : fWorkers)
		worker.join();
}

void
GlyphReadAhead::Start()
{
	for (Lane& lane : fLanes)
		fWorkers.emplace_back([this, &lane] { Work(lane); });
}

void
GlyphReadAhead::Work(Lane& lane)
{
	WorkerFonts fonts;
	size_t opened = 0;
	std::unique_lock<std::mutex> lock(fLock);
	while (!fStopping) {
		if (lane.soon.empty() && opened < fFaces.size()) {
			const KnownFace known = fFaces[opened++];
			const int32 size64 = fLastSize64 != 0 ? fLastSize64 : kSetUpSize64;
			lock.unlock();
			Glyph glyph;
			SizedFace* copy = fonts.Face(*known.face);
			const bool rendered = copy != nullptr
				&& RenderGlyph(*copy, known.codePoint, size64, glyph);
			lock.lock();
			if (rendered)
				fGlyphs.Add(KeyOf(known.codePoint, size64), glyph);
			continue;
		}
		uint64 key;
		if (!NextJob(lock, lane, key))
			continue;
		auto job = fJobs.find(key);
		if (job == fJobs.end())
			continue;
		const SizedFace& face = *job->second;
		fJobs.erase(job);
		fRendering.insert(key);
		lock.unlock();
		Glyph glyph;
		SizedFace* copy = fonts.Face(face);
		const bool rendered = copy != nullptr
			&& RenderGlyph(*copy, CodePointOf(key), Size64Of(key), glyph);
		lock.lock();
		if (rendered)
			fGlyphs.Add(key, glyph);
		fRendering.erase(key);
		fRendered.notify_all();
	}
}

// Takes the next key, a glyph read ahead only once the face is idle; false
// when there is none yet after a wait, or the workers stop.
bool
GlyphReadAhead::NextJob(
	std::unique_lock<std::mutex>& lock, Lane& lane, uint64& key)
{
	if (fStopping)
		return false;
	if (!lane.soon.empty()) {
		key = lane.soon.front();
		lane.soon.pop_front();
		return true;
	}
	if (lane.later.empty()) {
		fQueued.wait(lock);
		return false;
	}
	const Clock::time_point idle = fLastUse + kIdleDelay;
	if (Clock::now() < idle) {
		fQueued.wait_until(lock, idle);
		return false;
	}
	key = lane.later.front();
	lane.later.pop_front();
	return true;
}

} // namespace BPrivate
