// What window threads ask of the display thread: requests run in order, and
// the regions of presented pictures still to be put on screen. Posting
// writes a byte to a pipe that the display thread polls beside the X
// connection.
#ifndef _X11_REQUEST_QUEUE_H
#define _X11_REQUEST_QUEUE_H

#include "DisplayBackend.h"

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

	// Adds `region` to what window `id` has to put on screen.
	void MarkDirty(display_window_id id, const PixelRegion& region);

	// Takes every request posted so far and every region, in one step, so
	// that a window's regions never come before the request that creates
	// it.
	void Take(std::vector<Request>* requests, DirtyMap* dirty);

private:
	void Wake();

	std::mutex fLock;
	std::vector<Request> fRequests;
	DirtyMap fDirty;
	bool fWoken;
	int fPipe[2];
};

} // namespace BPrivate

#endif
