// One window of the layer on the X display. Used on the display thread only.
#ifndef _X11_WINDOW_H
#define _X11_WINDOW_H

#include <Point.h>

#include "DisplayBackend.h"
#include "X11Atoms.h"
#include "X11ClientHints.h"
#include "X11SharedImage.h"

#include <X11/Xlib.h>

#include <memory>

namespace BPrivate {

class X11Window {
public:
	// Creates the X window (unmapped) at the content frame of `spec`, with
	// the program's `hints`, transient for `transientFor` when that is not
	// None. With `share`, its shared image is attached as it is first
	// shown, once the map request is sent: the attach's round trip is then
	// over while the window manager maps the window, before the first
	// picture comes.
	X11Window(Display* display, const X11Atoms& atoms,
		const X11ClientHints& hints, const DisplayWindowSpec& spec,
		::Window transientFor, bool share);
	~X11Window();

	X11Window(const X11Window&) = delete;
	X11Window& operator=(const X11Window&) = delete;

	::Window Handle() const { return fWindow; }
	bool Closable() const { return fClosable; }

	void SetVisible(bool visible);
	void SetFrame(BRect frame);
	void SetTitle(const char* title);
	void Raise();

	// What waits to be put: what changed, and what the server lost.
	struct Waiting {
		PixelRegion changed;
		PixelRegion exposed;
	};

	// A put in two steps, so that the presentation lock is held only while
	// pixels are copied: Stage() takes `region` of `picture` (the window's
	// presented picture, read under that lock) into the shared segment
	// when `share`, else into a copy of the window's own; Send() then puts
	// it on screen without the lock. `exposed` when the server lost what
	// it showed there. While the server still reads an earlier shared
	// put, the region waits for PutCompleted() instead.
	void Stage(const Framebuffer& picture, const PixelRegion& region,
		bool share, bool exposed = false);
	void Send();
	// The server is done with the last shared put: what waited for it.
	Waiting PutCompleted();
	// Back to XPutImage for good.
	void StopSharing();

	// After a ConfigureNotify: true, with the new content origin on the
	// screen, when the window has moved since the last call.
	bool Moved(BPoint* origin);

private:
	void SetSizeHints(PixelRect frame);
	void SetProtocolsAndState(
		const DisplayWindowSpec& spec, ::Window transientFor);
	void SetMotifHints(const DisplayWindowSpec& spec);
	void SetClientHints(const X11ClientHints& hints);
	void PutPlain(PixelRect rect);

	Display* fDisplay;
	const X11Atoms& fAtoms;
	::Window fWindow;
	bool fResizable;
	bool fClosable;
	const int32 fScale;
	const bool fShare;
	BPoint fOrigin;
	PixelRect fFrame;
	std::unique_ptr<X11SharedImage> fShared;
	// Without shared memory: what Stage() copied, for Send().
	Framebuffer fPlainCopy;
	PixelRegion fPlainStaged;
	Waiting fWaiting;
};

} // namespace BPrivate

#endif
