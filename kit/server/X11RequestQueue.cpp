#include "X11RequestQueue.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace BPrivate {

namespace {

// Presents that pile up while the display thread is busy are put as their
// frame beyond this many rectangles.
constexpr size_t kMaxDirtyRects = 16;

} // namespace

X11RequestQueue::X11RequestQueue() :
	fWoken(false)
{
	if (pipe2(fPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
		perror("display: pipe");
		abort();
	}
}

X11RequestQueue::~X11RequestQueue()
{
	close(fPipe[0]);
	close(fPipe[1]);
}

void
X11RequestQueue::Post(Request request)
{
	std::lock_guard<std::mutex> lock(fLock);
	fRequests.push_back(std::move(request));
	Wake();
}

void
X11RequestQueue::MarkDirty(display_window_id id, const PixelRegion& region)
{
	std::lock_guard<std::mutex> lock(fLock);
	PixelRegion& dirty = fDirty[id];
	dirty.Include(region);
	dirty.CoarsenTo(kMaxDirtyRects);
	Wake();
}

void
X11RequestQueue::Take(std::vector<Request>* requests, DirtyMap* dirty)
{
	char drain[64];
	while (read(fPipe[0], drain, sizeof(drain)) > 0)
		;
	std::lock_guard<std::mutex> lock(fLock);
	requests->swap(fRequests);
	fRequests.clear();
	fWoken = false;
	dirty->swap(fDirty);
	fDirty.clear();
}

// Called with fLock held; one byte in the pipe is enough until the next Take.
void
X11RequestQueue::Wake()
{
	if (fWoken)
		return;
	fWoken = true;
	char byte = 0;
	while (write(fPipe[1], &byte, 1) < 0 && errno == EINTR)
		;
}

} // namespace BPrivate
