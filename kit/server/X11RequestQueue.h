// What window threads ask of the display thread: requests run in order, and
// the regions of presented pictures still to be put on screen. Posting
// writes a byte to a pipe that the display thread polls beside the X
// connection. A region presented midway (more drawing follows at once)
// waits up to kHoldBackMs for the rest, so that the server draws it all
// once instead of every step of it.
#ifndef _X11_REQUEST_QUEUE_H
#define _X11_REQUEST_QUEUE_H

#include "DisplayBackend.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace BPrivate {

class X11RequestQueue {
public:
	typedef std::function<void()> Request;
	typedef std::map<display_window_id, PixelRegion> DirtyMap;

	X11RequestQueue();
	~X11RequestQueue();

	X11RequestQueue(const X11RequestQueue&) = delete;
	X11RequestQueue& operator=(const X11RequestQueue&) = delete;

	// The end the display thread polls for reading.
	int WakeFd() const { return fPipe[0]; }

	void Post(Request request);
	static constexpr int kHoldBackMs = 8;

	// Adds `region` to what window `id` has to put on screen.
	void MarkDirty(
		display_window_id id, const PixelRegion& region, bool midway = false);

	// Takes every request posted so far and the regions that are due, in
	// one step, so that a window's regions never come before the request
	// that creates it. The milliseconds until the next region is due, or
	// -1.
	int Take(std::vector<Request>* requests, DirtyMap* dirty);

private:
	void Wake();

	std::mutex fLock;
	typedef std::chrono::steady_clock Clock;
	struct Dirty {
		PixelRegion region;
		// Put at once, or at `due`.
		bool now = false;
		Clock::time_point due;
	};

	std::vector<Request> fRequests;
	std::map<display_window_id, Dirty> fDirty;
	bool fWoken;
	int fPipe[2];
};

} // namespace BPrivate

#endif
