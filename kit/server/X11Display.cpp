#include "X11Display.h"

#include <AppDefs.h>
#include <EscapedText.h>
#include <SpareThreads.h>
#include <TestHook.h>

#include <Processors.h>

#include "ScaleSetting.h"
#include "X11KeyTable.h"
#include "X11SharedImage.h"
#include "X11Window.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
// xcb's XKB header names a field "explicit", a C++ keyword.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <poll.h>

namespace BPrivate {

namespace {

// Long enough for the key's picture even on a busy machine; a press that
// brings none costs no more than this of a processor.
const bigtime_t kKeyPictureWait = 500;

// Windows vanish under the window manager's feet and requests can race
// with that; such errors are not the program's fault and must not end it.
int
IgnoreVanishedWindows(Display*, XErrorEvent* error)
{
	// A refused shared-memory request only means plain puts from now on.
	if (X11SharedImage::TakeError(*error))
		return 0;
	if (error->error_code != BadWindow && error->error_code != BadMatch) {
		fprintf(stderr, "display: X error %d on request %d\n",
			error->error_code, error->request_code);
	}
	return 0;
}

// The framebuffers are 0xAARRGGBB words, which only such a visual shows
// as they are.
bool
HasFramebufferVisual(Display* display)
{
	int screen = DefaultScreen(display);
	Visual* visual = DefaultVisual(display, screen);
	int depth = DefaultDepth(display, screen);
	return (depth == 24 || depth == 32) && visual->c_class == TrueColor
		&& visual->red_mask == 0xff0000 && visual->green_mask == 0xff00
		&& visual->blue_mask == 0xff;
}

uint32
BeButton(unsigned int xButton)
{
	switch (xButton) {
		case Button1:
			return B_PRIMARY_MOUSE_BUTTON;
		case Button2:
			return B_TERTIARY_MOUSE_BUTTON;
		case Button3:
			return B_SECONDARY_MOUSE_BUTTON;
		default:
			return 0;
	}
}

} // namespace

std::unique_ptr<X11Display>
X11Display::Open(const char* name, std::string* error)
{
	// The display thread is made before the connection and waits for it. A
	// new thread waits longest for a processor on a busy machine (it has no
	// sleep to its credit): made after the set-up, it held up the first
	// window's map request by 0.35 ms on a quiet machine and by 1-3 ms on
	// a loaded one; made first, it is scheduled while the server answers.
	std::promise<X11Display*> opened;
	std::future<void> ended =
		SpareThreads::Start([ready = opened.get_future().share()] {
			if (X11Display* display = ready.get())
				display->Run();
		});
	std::unique_ptr<X11Display> display = Connect(name, error);
	if (display != nullptr)
		display->fThreadEnded = std::move(ended);
	opened.set_value(display.get());
	return display;
}

std::unique_ptr<X11Display>
X11Display::Connect(const char* name, std::string* error)
{
	const char* shown = name != nullptr ? name : getenv("DISPLAY");
	Display* display = XOpenDisplay(name);
	if (display == nullptr) {
		// DISPLAY comes from outside: its control bytes are shown escaped.
		*error = std::string("cannot open display ")
			+ (shown != nullptr && shown[0] != '\0'
					? BPrivate::EscapedText(shown).String()
					: "(DISPLAY is not set)");
		return nullptr;
	}
	if (!HasFramebufferVisual(display)) {
		*error = std::string("display ") + DisplayString(display)
			+ " has no 24-bit TrueColor visual";
		XCloseDisplay(display);
		return nullptr;
	}
	SetDisplayScale(ScaleForDisplay(display));
	// Asked before the atoms are interned: every answer of the set-up comes
	// in the one round trip that interning them takes, not one after the
	// other on the way to the first window.
	const unsigned int sharing = X11SharedImage::Ask(display);
	xcb_prefetch_extension_data(XGetXCBConnection(display), &xcb_xkb_id);
	return std::unique_ptr<X11Display>(new X11Display(display, sharing));
}

X11Display::X11Display(Display* display, unsigned int sharingAsked) :
	fDisplay(display),
	fAtoms(display),
	fKeyState(DisplayString(display)),
	fRunning(true),
	fNoteFirstFrame(TEST_HOOK("ZORVEL_NOTE_FIRST_FRAME") != nullptr),
	fShare(X11SharedImage::Offered(display, sharingAsked)),
	fCompletionType(X11SharedImage::CompletionType(display)),
	// Only a window shown scaled is fitted to it (ScaleToFit).
	fWorkArea(DisplayScale() > 1
			? WorkAreaOf(display, fAtoms.netWorkArea, fAtoms.netCurrentDesktop)
			: PixelRect{}),
	fWaitsAwake(UsableProcessorCount() > 1),
	fAwakeUntil(0)
{
	for (int32& key : fDownKey)
		key = -1;
	XSetErrorHandler(IgnoreVanishedWindows);
	SetDetectableAutoRepeat();
}

// A held key repeats as key-downs without key-ups in between, as on Be. The
// answer, whether the server can, changes nothing: it is not waited for.
void
X11Display::SetDetectableAutoRepeat()
{
	xcb_connection_t* connection = XGetXCBConnection(fDisplay);
	const xcb_query_extension_reply_t* xkb =
		xcb_get_extension_data(connection, &xcb_xkb_id);
	if (xkb == nullptr || !xkb->present)
		return;
	const uint32_t repeat = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
	xcb_discard_reply(connection,
		xcb_xkb_per_client_flags(
			connection, XCB_XKB_ID_USE_CORE_KBD, repeat, repeat, 0, 0, 0)
			.sequence);
}

X11Display::~X11Display()
{
	fQueue.Post([this] { fRunning = false; });
	fThreadEnded.wait();
	fWindows.clear();
	X11SharedImage::Forget(fDisplay);
	XCloseDisplay(fDisplay);
}

status_t
X11Display::GetKeyInfo(key_info* info)
{
	return fKeyState.Query(Router().Modifiers(), info);
}

void
X11Display::CreateWindow(display_window_id id, const DisplayWindowSpec& spec)
{
	fQueue.Post([this, id, spec] {
		X11Window* under = Find(spec.under);
		auto window =
			std::make_unique<X11Window>(fDisplay, fAtoms, fClientHints, spec,
				under != nullptr ? under->Handle() : None, fShare);
		fIds[window->Handle()] = id;
		fWindows[id] = std::move(window);
	});
}

void
X11Display::DestroyWindow(display_window_id id)
{
	fQueue.Post([this, id] {
		X11Window* window = Find(id);
		if (window == nullptr)
			return;
		fIds.erase(window->Handle());
		fWindows.erase(id);
		// A window that goes with the focus gets no FocusOut.
		fKeyState.FocusLost();
	});
}

void
X11Display::SetWindowVisible(display_window_id id, bool visible)
{
	PostToWindow(
		id, [visible](X11Window& window) { window.SetVisible(visible); });
}

void
X11Display::SetWindowFrame(display_window_id id, BRect frame)
{
	PostToWindow(id, [frame](X11Window& window) { window.SetFrame(frame); });
}

void
X11Display::SetWindowTitle(display_window_id id, const char* title)
{
	PostToWindow(id, [title = std::string(title)](X11Window& window) {
		window.SetTitle(title.c_str());
	});
}

void
X11Display::RaiseWindow(display_window_id id)
{
	PostToWindow(id, [](X11Window& window) { window.Raise(); });
}

void
X11Display::Presented(display_window_id id, const PixelRegion& region)
{
	fQueue.MarkDirty(id, region);
}

void
X11Display::PostToWindow(
	display_window_id id, std::function<void(X11Window&)> change)
{
	fQueue.Post([this, id, change = std::move(change)] {
		if (X11Window* window = Find(id))
			change(*window);
	});
}

void
X11Display::Run()
{
	pollfd fds[3] = {{ConnectionNumber(fDisplay), POLLIN, 0},
		{fQueue.WakeFd(), POLLIN, 0}, {fStoreWatch.Fd(), POLLIN, 0}};
	// The queue and the store are read when poll() says they have news
	// (and on every turn it was skipped): no idle reads on a key's way.
	bool queued = true;
	bool stored = true;
	while (fRunning) {
		if (queued)
			RunQueued();
		// The store is replaced by every load, the watcher's after a layout
		// switch among them; a key that came after the replacement is read
		// with the new keymap, so the notice is taken before the events.
		// (XKEYBOARD's own notices are not selected: in a client that
		// selects them, key presses right after its start went missing
		// under a window manager.)
		if (stored && fStoreWatch.TakeChanges())
			Router().KeymapChanged();
		while (fRunning && XPending(fDisplay) > 0) {
			XEvent event;
			XNextEvent(fDisplay, &event);
			HandleEvent(event);
		}
		// Refusals arrive as errors while events are read.
		if (fShare && X11SharedImage::Failed(fDisplay))
			StopSharing();
		XFlush(fDisplay);
		// A flush that had to wait for the server reads its events into
		// Xlib's queue, where poll() does not see them.
		queued = stored = true;
		if (XEventsQueued(fDisplay, QueuedAlready) > 0 || !fRunning)
			continue;
		if (WaitForWork(fds) < 0) {
			if (errno != EINTR) {
				perror("display: poll");
				abort();
			}
			continue;
		}
		queued = fds[1].revents != 0;
		stored = fds[2].revents != 0;
	}
}

int
X11Display::WaitForWork(pollfd fds[3])
{
	while (fAwakeUntil != 0) {
		const int ready = poll(fds, 3, 0);
		if (ready != 0)
			return ready;
		if (system_time() >= fAwakeUntil)
			fAwakeUntil = 0;
	}
	return poll(fds, 3, -1);
}

void
X11Display::RunQueued()
{
	std::vector<X11RequestQueue::Request> requests;
	X11RequestQueue::DirtyMap dirty;
	fQueue.Take(&requests, &dirty);
	for (X11RequestQueue::Request& request : requests)
		request();
	for (const auto& [id, region] : dirty)
		PutOnScreen(id, region);
}

void
X11Display::PutOnScreen(
	display_window_id id, const PixelRegion& region, bool exposed)
{
	X11Window* window = Find(id);
	if (window == nullptr)
		return;
	// Only the copy is made under the presentation lock: a put that the
	// server is slow to take stalls no window's drawing.
	bool put = WithPresented(id, [&](const Framebuffer& picture) {
		window->Stage(picture, region, fShare, exposed);
	});
	window->Send();
	// Out at once, not after the rest of the loop's turn.
	XFlush(fDisplay);
	fAwakeUntil = 0;
	if (fShare && X11SharedImage::Failed(fDisplay))
		StopSharing();
	if (put && fNoteFirstFrame)
		NoteFirstFrame();
}

void
X11Display::HandleCompletion(display_window_id id)
{
	const X11Window::Waiting waiting = Find(id)->PutCompleted();
	if (!waiting.exposed.IsEmpty())
		PutOnScreen(id, waiting.exposed, true);
	if (!waiting.changed.IsEmpty())
		PutOnScreen(id, waiting.changed);
}

// Which shared puts the server refused is not known: every window is put
// again whole.
void
X11Display::StopSharing()
{
	fShare = false;
	for (const auto& entry : fWindows) {
		X11Window* window = entry.second.get();
		window->StopSharing();
		WithPresented(entry.first, [window](const Framebuffer& picture) {
			window->Stage(picture, PixelRegion(picture.Bounds()), false);
		});
		window->Send();
	}
}

// Test builds only (ZORVEL_NOTE_FIRST_FRAME, TestHook.h): says once on
// stderr when the server has the first picture, for the start-up benchmark.
void
X11Display::NoteFirstFrame()
{
	fNoteFirstFrame = false;
	XSync(fDisplay, False);
	fprintf(stderr, "display: first frame\n");
}

void
X11Display::HandleEvent(XEvent& event)
{
	// It names no window: it follows a FocusIn.
	if (event.type == KeymapNotify) {
		fKeyState.KeysOnFocus(event.xkeymap.key_vector);
		return;
	}
	display_window_id id = IdOf(event.xany.window);
	if (id == kNoDisplayWindow)
		return;
	if (event.type == fCompletionType) {
		HandleCompletion(id);
		return;
	}
	switch (event.type) {
		case KeyPress:
		case KeyRelease:
			HandleKey(id, event.xkey);
			break;
		case ButtonPress:
		case ButtonRelease:
			HandleButton(id, event.xbutton);
			break;
		case MotionNotify:
			HandleMotion(id, event);
			break;
		case ClientMessage:
			HandleClientMessage(id, event.xclient);
			break;
		case FocusIn:
		case FocusOut:
			HandleFocus(id, event.xfocus);
			break;

		case ConfigureNotify:
			HandleConfigure(id);
			break;
		case Expose:
			HandleExpose(id, event.xexpose);
			break;
		case SelectionNotify:
			HandleSelection(id, event.xselection);
			break;
	}
}

// The owner puts the text into our window's property and says so with a
// SelectionNotify; a clipboard without an owner, or without text, answers
// with no property.
void
X11Display::ReadClipboard(display_window_id id)
{
	PostToWindow(id, [this](X11Window& window) {
		XConvertSelection(fDisplay, fAtoms.clipboard, fAtoms.utf8String,
			fAtoms.pasteProperty, window.Handle(), CurrentTime);
	});
}

void
X11Display::HandleSelection(display_window_id id, const XSelectionEvent& event)
{
	if (event.property == None)
		return;
	// At most 64 KiB of text: a paste into one line needs no more.
	const long kMaxLongs = 16384;
	Atom type = None;
	int format = 0;
	unsigned long count = 0, after = 0;
	unsigned char* data = nullptr;
	if (XGetWindowProperty(fDisplay, event.requestor, event.property, 0,
			kMaxLongs, True, AnyPropertyType, &type, &format, &count, &after,
			&data)
		!= Success)
		return;
	if (format == 8 && type == fAtoms.utf8String && count > 0)
		Router().Pasted(id, std::string((const char*)data, count));
	if (data != nullptr)
		XFree(data);
}

void
X11Display::HandleKey(display_window_id id, const XKeyEvent& event)
{
	// Before the window hears of it, so that its poll sees the key.
	fKeyState.KeyChanged(event.keycode, event.type == KeyPress);
	int32& sent = fDownKey[event.keycode & 0xff];
	bool down = event.type == KeyPress;
	int32 key = down || sent < 0
		? XKeycodeToKeyCode(event.keycode, Router().Modifiers())
		: sent;
	sent = down ? key : -1;
	if (key >= 0)
		Router().KeyEvent(id, key, down);
	if (down && key >= 0 && fWaitsAwake)
		fAwakeUntil = system_time() + kKeyPictureWait;
}

void
X11Display::HandleButton(display_window_id id, const XButtonEvent& event)
{
	BPoint where(event.x, event.y);
	bool down = event.type == ButtonPress;
	// Buttons 4 and 5 are the wheel's steps up and down.
	if (event.button == Button4 || event.button == Button5) {
		if (down)
			Router().WheelChanged(id, event.button == Button4 ? -1 : 1);
		return;
	}
	uint32 button = BeButton(event.button);
	if (button == 0)
		return;
	if (down)
		Router().MouseDown(id, where, button);
	else
		Router().MouseUp(id, where, button);
}

void
X11Display::HandleMotion(display_window_id id, XEvent& event)
{
	// Only the newest of a run of motions matters.
	XEvent next;
	while (XEventsQueued(fDisplay, QueuedAlready) > 0) {
		XPeekEvent(fDisplay, &next);
		if (next.type != MotionNotify || next.xany.window != event.xany.window)
			break;
		XNextEvent(fDisplay, &event);
	}
	Router().MouseMoved(id, BPoint(event.xmotion.x, event.xmotion.y));
}

void
X11Display::HandleClientMessage(
	display_window_id id, const XClientMessageEvent& event)
{
	if (event.message_type != fAtoms.wmProtocols
		|| (Atom)event.data.l[0] != fAtoms.wmDeleteWindow)
		return;
	if (Find(id)->Closable())
		Router().CloseRequested(id);
}

void
X11Display::HandleFocus(display_window_id id, const XFocusChangeEvent& event)
{
	// Whatever took the focus or grabbed the keyboard, keys may now go
	// elsewhere; with the focus back, X sends the keys held.
	if (event.type == FocusIn)
		fKeyState.FocusGained();
	else
		fKeyState.FocusLost();
	if (event.mode == NotifyGrab || event.mode == NotifyUngrab
		|| event.detail == NotifyPointer || event.detail == NotifyInferior)
		return;
	bool focused = event.type == FocusIn;
	if (!focused)
		ReleaseHeldKeys(id);
	Router().WindowActivated(id, focused);
}

// Keys let go of in another window never come back here: release them now,
// so that no modifier stays held for the router.
void
X11Display::ReleaseHeldKeys(display_window_id id)
{
	for (int32& key : fDownKey) {
		if (key >= 0)
			Router().KeyEvent(id, key, false);
		key = -1;
	}
}

void
X11Display::HandleConfigure(display_window_id id)
{
	BPoint origin;
	if (Find(id)->Moved(&origin))
		Router().WindowMoved(id, origin);
}

void
X11Display::HandleExpose(display_window_id id, const XExposeEvent& event)
{
	PutOnScreen(id,
		PixelRegion(PixelRect{
			event.x, event.y, event.x + event.width, event.y + event.height}),
		true);
}

X11Window*
X11Display::Find(display_window_id id) const
{
	auto found = fWindows.find(id);
	return found != fWindows.end() ? found->second.get() : nullptr;
}

display_window_id
X11Display::IdOf(::Window window) const
{
	auto found = fIds.find(window);
	return found != fIds.end() ? found->second : kNoDisplayWindow;
}

} // namespace BPrivate
