/*
 * Creates one X window, describes it to the window manager through properties, and puts pictures
 * into it. A picture goes in two steps: Stage() copies the damaged pixels, into the shared segment
 * or into fPlainCopy, and Send() issues the puts from there. While the server still reads an
 * earlier shared put, new shared damage gathers in fWaiting, and PutCompleted() hands it back to
 * be staged again. Frames are turned into pixels with fScale before they reach X.
 */
#include "X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>

namespace BPrivate {

namespace {

// StructureNotifyMask brings the ConfigureNotify after which Moved() is asked, ExposureMask the
// areas to stage as `exposed`.
const long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask
	| PointerMotionMask | KeyPressMask | KeyReleaseMask | FocusChangeMask
	| KeymapStateMask | StructureNotifyMask;

// A put request is worth about this many pixels to the server: nearby
// damage (two key cells side by side) goes as one rectangle.
const int64 kPixelsPerPut = 1024;

// The panel grey, shown until the first frame arrives.
const unsigned long kBackground = 0xd8d8d8;

// _MOTIF_WM_HINTS: which window functions and decorations to offer.
struct MotifHints {
	// Xlib takes format 32 property data as an array of long, even where a long has 64 bits, so
	// the fields must stay long-sized; their number is the count SetMotifHints() passes.
	unsigned long flags;
	unsigned long functions;
	unsigned long decorations;
	long inputMode;
	unsigned long status;
};

// This one is a bit of `flags`, saying that `functions` counts; those below are bits of
// `functions`.
const unsigned long kMotifFunctions = 1;
const unsigned long kMotifFunctionResize = 2;
const unsigned long kMotifFunctionMove = 4;
const unsigned long kMotifFunctionMinimize = 8;
const unsigned long kMotifFunctionMaximize = 16;
const unsigned long kMotifFunctionClose = 32;

} // namespace

X11Window::X11Window(Display* display, const X11Atoms& atoms,
	const X11ClientHints& hints, const DisplayWindowSpec& spec,
	::Window transientFor, bool share) :
	fDisplay(display),
	fAtoms(atoms),
	fResizable(spec.resizable),
	fClosable(spec.closable),
	fScale(spec.scale),
	fShare(share)
{
	PixelRect frame = ToPixelRect(spec.frame, fScale);
	XSetWindowAttributes attributes;
	attributes.background_pixel = kBackground;
	// On a resize the server keeps the old pixels where they were on the screen; with the default
	// gravity it would discard them.
	attributes.bit_gravity = StaticGravity;
	attributes.event_mask = kEventMask;
	fWindow = XCreateWindow(fDisplay, DefaultRootWindow(fDisplay), frame.left,
		frame.top, frame.Width(), frame.Height(), 0, CopyFromParent,
		InputOutput, CopyFromParent, CWBackPixel | CWBitGravity | CWEventMask,
		&attributes);
	fOrigin = BPoint(frame.left, frame.top);
	fFrame = frame;
	// The properties are written while the window is unmapped, so that a window manager finds them
	// when the map request comes.
	SetSizeHints(frame);
	SetProtocolsAndState(spec, transientFor);
	SetMotifHints(spec);
	SetClientHints(hints);
	SetTitle(spec.title.c_str());
}

X11Window::~X11Window()
{
	// The members, the shared image among them, go after this, so the display must stay open until
	// the whole object is gone.
	XDestroyWindow(fDisplay, fWindow);
}

void
X11Window::SetVisible(bool visible)
{
	if (!visible) {
		XUnmapWindow(fDisplay, fWindow);
		return;
	}
	XMapRaised(fDisplay, fWindow);
	// An image from an earlier showing is kept. When attaching fails, fShared stays null and
	// Stage() tries again if asked to share.
	if (fShare && fShared == nullptr)
		fShared =
			X11SharedImage::Attach(fDisplay, fFrame.Width(), fFrame.Height());
}

void
X11Window::SetFrame(BRect frame)
{
	PixelRect pixels = ToPixelRect(frame, fScale);
	fFrame = pixels;
	// The hints go first: a fixed-size window still has its old size as minimum and maximum, and a
	// window manager could hold the resize to it.
	SetSizeHints(pixels);
	XMoveResizeWindow(fDisplay, fWindow, pixels.left, pixels.top,
		pixels.Width(), pixels.Height());
}

void
X11Window::SetTitle(const char* title)
{
	XStoreName(fDisplay, fWindow, title);
	// WM_NAME, set above, serves older window managers; this property carries the same bytes
	// marked as UTF-8, its length counted without the terminator.
	XChangeProperty(fDisplay, fWindow, fAtoms.netWmName, fAtoms.utf8String, 8,
		PropModeReplace, (const unsigned char*)title, strlen(title));
}

void
X11Window::Raise()
{
	// Under a window manager, activation is its business (EWMH); it also
	// raises the window.
	XEvent event = {};
	event.xclient.type = ClientMessage;
	event.xclient.window = fWindow;
	event.xclient.message_type = fAtoms.netActiveWindow;
	event.xclient.format = 32;
	event.xclient.data.l[0] = 1; // from an application
	event.xclient.data.l[1] = CurrentTime;
	XSendEvent(fDisplay, DefaultRootWindow(fDisplay), False,
		SubstructureRedirectMask | SubstructureNotifyMask, &event);
	// With no window manager nobody acts on the message, and this request does the raising.
	XRaiseWindow(fDisplay, fWindow);
}

void
X11Window::Stage(const Framebuffer& picture, const PixelRegion& damage,
	bool share, bool exposed)
{
	PixelRegion region = damage;
	region.JoinNear(kPixelsPerPut);
	// The segment must not be written now. The two kinds wait apart because exposed areas must be
	// sent whole, while changed ones may be reduced to what differs from the last put.
	if (share && fShared != nullptr && fShared->Busy()) {
		(exposed ? fWaiting.exposed : fWaiting.changed).Include(region);
		return;
	}
	// A busy image has returned above, so the one replaced here has no put outstanding. If the new
	// attach fails, the plain copy below takes over.
	if (share && (fShared == nullptr || !fShared->Fits(picture))) {
		fShared.reset();
		fShared =
			X11SharedImage::Attach(fDisplay, picture.Width(), picture.Height());
	}
	if (share && fShared != nullptr) {
		fShared->Stage(picture, region, exposed);
		return;
	}
	// Damage may reach past the picture; only the part inside it can be copied.
	const PixelRegion shown = region.Intersect(picture.Bounds());
	for (const PixelRect& rect : shown.Rects())
		fPlainStaged.Include(fPlainCopy.CopyRegion(picture, rect));
}

void
X11Window::Send()
{
	// Stage() may have taken either path since the last call, so both are served.
	if (fShared != nullptr)
		fShared->Send(fWindow);
	for (const PixelRect& rect : fPlainStaged.Rects())
		PutPlain(rect);
	fPlainStaged = PixelRegion();
}

X11Window::Waiting
X11Window::PutCompleted()
{
	if (fShared != nullptr)
		fShared->Completed();
	// Emptied before it is returned: the caller must stage these regions again, and a put that is
	// busy by then collects afresh.
	Waiting waiting = fWaiting;
	fWaiting = Waiting();
	return waiting;
}

void
X11Window::StopSharing()
{
	fShared.reset();
	fWaiting = Waiting();
}

void
X11Window::PutPlain(PixelRect region)
{
	if (region.IsEmpty())
		return;
	int screen = DefaultScreen(fDisplay);
	// The image borrows the copy's pixels for this one call.
	XImage* image = XCreateImage(fDisplay, DefaultVisual(fDisplay, screen),
		DefaultDepth(fDisplay, screen), ZPixmap, 0, (char*)fPlainCopy.Data(),
		fPlainCopy.Width(), fPlainCopy.Height(), 32, fPlainCopy.Width() * 4);
	// The copy uses the window's coordinates, so source and destination offsets are the same.
	XPutImage(fDisplay, fWindow, DefaultGC(fDisplay, screen), image,
		region.left, region.top, region.left, region.top, region.Width(),
		region.Height());
	// XDestroyImage() would free the pixels too, but they belong to fPlainCopy.
	image->data = nullptr;
	XDestroyImage(image);
}

bool
X11Window::Moved(BPoint* origin)
{
	int x = 0;
	int y = 0;
	::Window child;
	// A ConfigureNotify can give a position relative to the window manager's frame, so the
	// content's corner is translated to the root window, at the price of a round trip.
	XTranslateCoordinates(
		fDisplay, fWindow, DefaultRootWindow(fDisplay), 0, 0, &x, &y, &child);
	BPoint now(x, y);
	if (now == fOrigin)
		return false;
	fOrigin = now;
	*origin = now;
	return true;
}

void
X11Window::SetSizeHints(PixelRect frame)
{
	XSizeHints* hints = XAllocSizeHints();
	// Position hints and static gravity: a window manager keeps the content
	// where the frame says and puts its decoration around it.
	hints->flags = USPosition | PPosition | USSize | PSize | PWinGravity;
	hints->x = frame.left;
	hints->y = frame.top;
	hints->width = frame.Width();
	hints->height = frame.Height();
	hints->win_gravity = StaticGravity;
	// Equal limits rule out resizing: a 300 × 200 window gets 300 × 200 as both minimum and
	// maximum.
	if (!fResizable) {
		hints->flags |= PMinSize | PMaxSize;
		hints->min_width = hints->max_width = frame.Width();
		hints->min_height = hints->max_height = frame.Height();
	}
	XSetWMNormalHints(fDisplay, fWindow, hints);
	XFree(hints);
}

void
X11Window::SetProtocolsAndState(
	const DisplayWindowSpec& spec, ::Window transientFor)
{
	// With this protocol a close request arrives as a message; without it a window manager may cut
	// the whole connection.
	Atom protocols[] = {fAtoms.wmDeleteWindow};
	XSetWMProtocols(fDisplay, fWindow, protocols, 1);
	XWMHints* wmHints = XAllocWMHints();
	wmHints->flags = InputHint | StateHint;
	wmHints->input = True;
	wmHints->initial_state = NormalState;
	XSetWMHints(fDisplay, fWindow, wmHints);
	XFree(wmHints);

	Atom type = spec.modal ? fAtoms.netWmWindowTypeDialog
						   : fAtoms.netWmWindowTypeNormal;
	XChangeProperty(fDisplay, fWindow, fAtoms.netWmWindowType, XA_ATOM, 32,
		PropModeReplace, (const unsigned char*)&type, 1);
	if (transientFor != None)
		XSetTransientForHint(fDisplay, fWindow, transientFor);
	// Writing the state directly works only before the window is mapped; afterwards a change has
	// to be asked of the window manager.
	if (spec.modal) {
		XChangeProperty(fDisplay, fWindow, fAtoms.netWmState, XA_ATOM, 32,
			PropModeReplace, (const unsigned char*)&fAtoms.netWmStateModal, 1);
	}
}

void
X11Window::SetMotifHints(const DisplayWindowSpec& spec)
{
	MotifHints hints = {};
	hints.flags = kMotifFunctions;
	// Move and minimize alone give 4 + 8 = 12; a resizable, closable window gets 62. The
	// decorations stay the window manager's choice, as their flag is not set.
	hints.functions = kMotifFunctionMove | kMotifFunctionMinimize;
	if (spec.resizable)
		hints.functions |= kMotifFunctionResize | kMotifFunctionMaximize;
	if (spec.closable)
		hints.functions |= kMotifFunctionClose;
	XChangeProperty(fDisplay, fWindow, fAtoms.motifWmHints, fAtoms.motifWmHints,
		32, PropModeReplace, (const unsigned char*)&hints, 5);
}

void
X11Window::SetClientHints(const X11ClientHints& hints)
{
	XClassHint classHint;
	classHint.res_name = (char*)hints.resourceName.c_str();
	classHint.res_class = (char*)hints.resourceClass.c_str();
	XSetClassHint(fDisplay, fWindow, &classHint);

	// _NET_WM_PID counts only together with the host it is on.
	char* host = (char*)hints.host.c_str();
	XTextProperty machine;
	if (!hints.host.empty()
		&& XStringListToTextProperty(&host, 1, &machine) != 0) {
		XSetWMClientMachine(fDisplay, fWindow, &machine);
		XFree(machine.value);
		XChangeProperty(fDisplay, fWindow, fAtoms.netWmPid, XA_CARDINAL, 32,
			PropModeReplace, (const unsigned char*)&hints.pid, 1);
	}

	if (!hints.icon.empty()) {
		// The size counts items, not bytes, as format 32 expects.
		XChangeProperty(fDisplay, fWindow, fAtoms.netWmIcon, XA_CARDINAL, 32,
			PropModeReplace, (const unsigned char*)hints.icon.data(),
			hints.icon.size());
	}
}

} // namespace BPrivate
