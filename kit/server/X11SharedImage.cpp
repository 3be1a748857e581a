/*
 * Puts pictures in windows through a memory segment that the X server reads directly. Ask and
 * Offered find the extension and record the connection; Attach then makes an image, Stage copies
 * changed pixels into it and Send puts the staged rectangles. The per-connection record, shared
 * under sLock, also carries failure: once it is set, Attach gives no more images on that
 * connection.
 */
#include "X11SharedImage.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace BPrivate {

namespace {

const char kExtensionName[] = "MIT-SHM";

struct Connection {
	int opcode = 0;
	int eventBase = 0;
	bool failed = false;
};

// The error handler is the process's one, for every connection.
std::mutex sLock;
std::map<Display*, Connection> sConnections;

} // namespace

// Queues the query without waiting; the sequence number lets Offered collect the reply later, so
// other work can go on during the round trip.
unsigned int
X11SharedImage::Ask(Display* display)
{
	return xcb_query_extension(
		XGetXCBConnection(display), strlen(kExtensionName), kExtensionName)
		.sequence;
}

bool
X11SharedImage::Offered(Display* display, unsigned int asked)
{
	xcb_generic_error_t* error = nullptr;
	xcb_query_extension_reply_t* reply =
		xcb_query_extension_reply(XGetXCBConnection(display), {asked}, &error);
	free(error);
	const bool present = reply != nullptr && reply->present;
	if (present) {
		std::lock_guard<std::mutex> lock(sLock);
		sConnections[display] =
			Connection{reply->major_opcode, reply->first_event, false};
	}
	free(reply);
	return present;
}

void
X11SharedImage::Forget(Display* display)
{
	std::lock_guard<std::mutex> lock(sLock);
	sConnections.erase(display);
}

// Claims an error only if its request carries this connection's extension opcode; false leaves the
// error to the caller.
bool
X11SharedImage::TakeError(const XErrorEvent& error)
{
	std::lock_guard<std::mutex> lock(sLock);
	auto found = sConnections.find(error.display);
	if (found == sConnections.end()
		|| error.request_code != found->second.opcode)
		return false;
	found->second.failed = true;
	return true;
}

void
X11SharedImage::MarkFailed(Display* display)
{
	std::lock_guard<std::mutex> lock(sLock);
	if (auto found = sConnections.find(display); found != sConnections.end())
		found->second.failed = true;
}

// A display without a record counts as failed, so Attach returns null before Offered has succeeded
// and after Forget.
bool
X11SharedImage::Failed(Display* display)
{
	std::lock_guard<std::mutex> lock(sLock);
	auto found = sConnections.find(display);
	return found == sConnections.end() || found->second.failed;
}

// X event types are never negative, so -1 matches no event.
int
X11SharedImage::CompletionType(Display* display)
{
	std::lock_guard<std::mutex> lock(sLock);
	auto found = sConnections.find(display);
	return found != sConnections.end() ? found->second.eventBase + ShmCompletion
									   : -1;
}

// An empty size is turned away without marking the connection failed; a failed try ends sharing
// for the whole connection.
std::unique_ptr<X11SharedImage>
X11SharedImage::Attach(Display* display, int32 width, int32 height)
{
	if (Failed(display) || width <= 0 || height <= 0)
		return nullptr;
	std::unique_ptr<X11SharedImage> shared = TryAttach(display, width, height);
	if (shared == nullptr)
		MarkFailed(display);
	return shared;
}

// The segment is private to the user, checked attached with a round trip
// and marked for removal at once, so that it goes away with the last of
// the two processes that use it, however they end.
std::unique_ptr<X11SharedImage>
X11SharedImage::TryAttach(Display* display, int32 width, int32 height)
{
	std::unique_ptr<X11SharedImage> shared(new X11SharedImage(display));
	XShmSegmentInfo& segment = shared->fSegment;
	// The image keeps a pointer to the segment's record.
	const int screen = DefaultScreen(display);
	shared->fImage = XShmCreateImage(display, DefaultVisual(display, screen),
		DefaultDepth(display, screen), ZPixmap, nullptr, &segment, width,
		height);
	if (shared->fImage == nullptr)
		return nullptr;
	segment.shmid = shmget(IPC_PRIVATE,
		(size_t)shared->fImage->bytes_per_line * height, IPC_CREAT | 0600);
	if (segment.shmid < 0)
		return nullptr;
	void* address = shmat(segment.shmid, nullptr, 0);
	if (address == (void*)-1) {
		shmctl(segment.shmid, IPC_RMID, nullptr);
		return nullptr;
	}
	segment.shmaddr = shared->fImage->data = (char*)address;
	segment.readOnly = True;
	XShmAttach(display, &segment);
	// Waits until the server has handled the attach, so that a refusal is already recorded when
	// Failed is asked below, and the segment is not removed before the server could find it.
	XSync(display, False);
	shmctl(segment.shmid, IPC_RMID, nullptr);
	if (Failed(display))
		return nullptr;
	shared->fAttached = true;
	return shared;
}

X11SharedImage::X11SharedImage(Display* display) :
	fDisplay(display),
	fImage(nullptr),
	fSegment(),
	fAttached(false),
	fBusy(false)
{
}

// Also cleans up after a TryAttach that stopped halfway: each step is undone only if its field
// shows it was done.
X11SharedImage::~X11SharedImage()
{
	if (fAttached)
		XShmDetach(fDisplay, &fSegment);
	if (fSegment.shmaddr != nullptr)
		shmdt(fSegment.shmaddr);
	if (fImage != nullptr) {
		// The pixels belonged to the segment detached above, so the image must not be destroyed
		// still pointing at them.
		fImage->data = nullptr;
		XDestroyImage(fImage);
	}
}

bool
X11SharedImage::Fits(const Framebuffer& picture) const
{
	return fImage->width == picture.Width()
		&& fImage->height == picture.Height();
}

// Copies into the segment at once but sends nothing. With `whole`, a rectangle is staged even if
// no pixel in it changed, for a window that lost its contents; otherwise an unchanged one is
// dropped.
void
X11SharedImage::Stage(
	const Framebuffer& picture, const PixelRegion& region, bool whole)
{
	const PixelRegion shown = region.Intersect(picture.Bounds());
	for (const PixelRect& rect : shown.Rects()) {
		const PixelRect changed = CopyIn(picture, rect);
		const PixelRect put = whole ? rect : changed;
		if (!put.IsEmpty())
			fStaged.push_back(put);
	}
}

void
X11SharedImage::Send(::Window window)
{
	const GC gc = DefaultGC(fDisplay, DefaultScreen(fDisplay));
	for (size_t i = 0; i < fStaged.size(); i++) {
		const PixelRect& rect = fStaged[i];
		// Only the last put of a batch reports its completion.
		const bool last = i + 1 == fStaged.size();
		XShmPutImage(fDisplay, window, gc, fImage, rect.left, rect.top,
			rect.left, rect.top, rect.Width(), rect.Height(), last);
		// With three rectangles, only index 2 asks for the event and sets fBusy; an empty batch
		// leaves it alone, as no completion would come.
		fBusy = fBusy || last;
	}
	fStaged.clear();
}

// The segment holds what the server was last given, so only what differs
// from it needs sending.
PixelRect
X11SharedImage::CopyIn(const Framebuffer& picture, PixelRect rect)
{
	// Both row lengths are in 4-byte pixels: 400 bytes per line make 100.
	return CopyChangedPixels(picture.Data(), picture.Width(),
		(uint32*)fImage->data, fImage->bytes_per_line / 4, rect);
}

} // namespace BPrivate
