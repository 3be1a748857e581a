// A window's pixels in a segment of shared memory that the X server reads
// itself (MIT-SHM): a put sends a few words instead of the pixels.
//
// Servers in containers often have the extension but cannot reach the
// segment: every attach is checked with a round trip, and an error on any
// request of the extension marks the connection as failed (the display's
// error handler hands such errors to TakeError), after which the display
// puts its pictures with XPutImage for good.
#ifndef _X11_SHARED_IMAGE_H
#define _X11_SHARED_IMAGE_H

#include "Framebuffer.h"
#include "PixelRegion.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>
#include <vector>

namespace BPrivate {

class X11SharedImage {
public:
	// Asks the server for the extension without waiting for the answer;
	// Offered() takes it (it comes with the next answer waited for).
	static unsigned int Ask(Display* display);
	// Whether the server offers the extension, as answered to Ask();
	// registers the connection for TakeError.
	static bool Offered(Display* display, unsigned int asked);
	static void Forget(Display* display);
	// True when `error` came from a request of the extension, which then
	// counts as failed on that connection.
	static bool TakeError(const XErrorEvent& error);
	static bool Failed(Display* display);
	// The event type of a put's completion on that connection.
	static int CompletionType(Display* display);

	// A segment of `width` × `height` pixels attached to the server; NULL,
	// and the connection failed, when the system or the server refuses.
	static std::unique_ptr<X11SharedImage> Attach(
		Display* display, int32 width, int32 height);
	~X11SharedImage();

	X11SharedImage(const X11SharedImage&) = delete;
	X11SharedImage& operator=(const X11SharedImage&) = delete;

	bool Fits(const Framebuffer& picture) const;
	// Copies the region of `picture` into the segment, keeping for Send()
	// what changed since the last put, or all of the region when `whole`
	// (the server lost it: Expose).
	void Stage(
		const Framebuffer& picture, const PixelRegion& region, bool whole);
	// Has the server draw what Stage() kept into `window`. The server reads
	// the segment later: until the completion of the last put arrives
	// (Completed()), the image is busy and must not be written.
	void Send(::Window window);
	bool Busy() const { return fBusy; }
	void Completed() { fBusy = false; }

private:
	explicit X11SharedImage(Display* display);
	static std::unique_ptr<X11SharedImage> TryAttach(
		Display* display, int32 width, int32 height);
	static void MarkFailed(Display* display);
	PixelRect CopyIn(const Framebuffer& picture, PixelRect rect);

	Display* fDisplay;
	XImage* fImage;
	XShmSegmentInfo fSegment;
	bool fAttached;
	bool fBusy;
	std::vector<PixelRect> fStaged;
};

} // namespace BPrivate

#endif
