// The display on an X server. One display thread owns the X connection: it
// creates, shows, moves and destroys the windows that window threads ask
// for (X11RequestQueue), puts their presented pictures on screen after each
// present and on Expose (from the last presented picture, never taking a
// window lock), and hands X input to the shared InputRouter. Window threads
// never call Xlib; get_key_info asks the server on a connection of its own.
#ifndef _X11_DISPLAY_H
#define _X11_DISPLAY_H

#include "DisplayBackend.h"
#include "StoreWatch.h"
#include "X11Atoms.h"
#include "X11ClientHints.h"
#include "X11KeyState.h"
#include "X11RequestQueue.h"

#include <OS.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <future>

namespace BPrivate {

class X11Window;

class X11Display : public DisplayBackend {
public:
	// Connects to display `name` (NULL: $DISPLAY) and starts the display
	// thread; NULL, with the one line to tell the user in *error, when that
	// display cannot serve.
	static std::unique_ptr<X11Display> Open(
		const char* name, std::string* error);
	~X11Display() override;

	status_t GetKeyInfo(key_info* info) override;
	// Whether pictures go to the server through shared memory (MIT-SHM):
	// until the server lacks the extension or refuses it.
	bool PresentsThroughSharedMemory() const { return fShare; }

protected:
	void CreateWindow(
		display_window_id id, const DisplayWindowSpec& spec) override;
	void DestroyWindow(display_window_id id) override;
	void SetWindowVisible(display_window_id id, bool visible) override;
	void SetWindowFrame(display_window_id id, BRect frame) override;
	void SetWindowTitle(display_window_id id, const char* title) override;
	void RaiseWindow(display_window_id id) override;
	void Presented(display_window_id id, const PixelRegion& region) override;
	PixelRect WorkArea() const override { return fWorkArea; }
	void ReadClipboard(display_window_id id) override;

private:
	// The connection set up, without the display thread.
	static std::unique_ptr<X11Display> Connect(
		const char* name, std::string* error);
	// `sharingAsked`: X11SharedImage::Ask().
	X11Display(Display* display, unsigned int sharingAsked);
	void SetDetectableAutoRepeat();

	// On the display thread.
	void Run();
	// Runs the requests and puts what the windows presented.
	void RunQueued();
	// Until one of `fds` is ready; awake (polling without sleeping) while
	// a key press's picture is awaited.
	int WaitForWork(pollfd fds[3]);
	// `exposed`: the server lost what it showed there.
	void PutOnScreen(
		display_window_id id, const PixelRegion& region, bool exposed = false);
	void HandleCompletion(display_window_id id);
	void StopSharing();
	void NoteFirstFrame();
	void HandleEvent(XEvent& event);
	void HandleKey(display_window_id id, const XKeyEvent& event);
	void HandleButton(display_window_id id, const XButtonEvent& event);
	void HandleMotion(display_window_id id, XEvent& event);
	void HandleClientMessage(
		display_window_id id, const XClientMessageEvent& event);
	void HandleFocus(display_window_id id, const XFocusChangeEvent& event);
	void ReleaseHeldKeys(display_window_id id);
	void HandleConfigure(display_window_id id);
	void HandleExpose(display_window_id id, const XExposeEvent& event);
	// The clipboard's owner answered a paste.
	void HandleSelection(display_window_id id, const XSelectionEvent& event);
	X11Window* Find(display_window_id id) const;
	display_window_id IdOf(::Window window) const;

	// Runs `change` on window `id` on the display thread, if it still
	// exists then.
	void PostToWindow(
		display_window_id id, std::function<void(X11Window&)> change);

	Display* fDisplay;
	X11Atoms fAtoms;
	X11ClientHints fClientHints;
	X11RequestQueue fQueue;
	X11KeyState fKeyState;
	StoreWatch fStoreWatch;
	bool fRunning;
	bool fNoteFirstFrame;
	std::atomic<bool> fShare;
	int fCompletionType;
	// Read when the display opens at a scale above 1: windows are sized to
	// it from then on.
	const PixelRect fWorkArea;
	// A window answers a key press with its picture within a fraction of a
	// millisecond: the thread stays awake for it until it is put, or
	// until this time (0: not awaited), instead of sleeping and paying a
	// wake-up on both sides, which costs more than drawing the key. Only
	// with a second processor for the window to draw on.
	const bool fWaitsAwake;
	bigtime_t fAwakeUntil;
	std::map<display_window_id, std::unique_ptr<X11Window>> fWindows;
	std::map<::Window, display_window_id> fIds;
	// The Be key each X keycode sent when it went down, so that its key-up
	// names the same key (SysRq and Break depend on the modifiers then).
	int32 fDownKey[256];
	// Ready once the display thread is done.
	std::future<void> fThreadEnded;
};

} // namespace BPrivate

#endif
