// The display a window shows on: the small interface that the X11 and the
// headless backends implement, and the one place that picks the backend.
//
// Windows call the public operations (from their own threads, or from the
// thread that creates them); those keep the shared bookkeeping -- the window
// registry of the input router, the last presented picture of each window --
// and call the protected hooks, which a backend implements. A backend hands
// every input event to Router() (see InputRouter.h), which classifies keys,
// applies modality and posts the layer's messages to the window's looper.
//
// Selection: the backend is chosen when the first window is created (or
// get_key_info is first called). A test installs one with InstallDisplay()
// before that; otherwise CreateDefaultDisplay() (DefaultDisplay.cpp, the X11
// backend) is used.
#ifndef _DISPLAY_BACKEND_H
#define _DISPLAY_BACKEND_H

#include <KeyboardDefs.h>
#include <Rect.h>

#include "Framebuffer.h"
#include "InputRouter.h"
#include "PixelRegion.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

class BLooper;

namespace BPrivate {

typedef int32 display_window_id;
const display_window_id kNoDisplayWindow = -1;

struct DisplayWindowSpec {
	BLooper* looper = nullptr; // gets the window's input
	BRect frame; // content area, screen coordinates
	std::string title;
	bool resizable = true;
	bool closable = true;
	bool modal = false; // B_MODAL_APP_WINDOW_FEEL
	// Pixels per Be pixel in each direction (ScaleToFit).
	int32 scale = 1;
	// The window it is transient for (modal windows: the newest other
	// window), or kNoDisplayWindow.
	display_window_id under = kNoDisplayWindow;
};

class DisplayBackend {
public:
	DisplayBackend();
	virtual ~DisplayBackend();

	DisplayBackend(const DisplayBackend&) = delete;
	DisplayBackend& operator=(const DisplayBackend&) = delete;

	// Registers the window with the router and has the backend create it
	// (hidden). `spec.under` is filled in here.
	display_window_id OpenWindow(DisplayWindowSpec spec);
	void ShowWindow(display_window_id id, bool show);
	void MoveWindow(display_window_id id, BRect frame);
	void SetTitle(display_window_id id, const char* title);
	void ActivateWindow(display_window_id id);
	// After this no message reaches the window's looper.
	void CloseWindow(display_window_id id);

	// Copies `region` of the window's framebuffer into the window's
	// presented picture (the caller may draw on at once) and tells the
	// backend. Called with the window locked.
	void Present(display_window_id id, const Framebuffer& buffer,
		const PixelRegion& region);
	// The same without a copy: `buffer`'s pixels become the presented
	// picture and `buffer` gets the one presented before, which differs from
	// what was drawn only within `region`. `stale` is where `buffer` itself
	// still held an earlier picture: it is brought up from the presented
	// one first. Returns where `buffer` is stale now (`region`); nothing
	// when the picture had another size and was copied (the first one).
	[[nodiscard]] PixelRegion PresentByExchange(display_window_id id,
		Framebuffer& buffer, const PixelRegion& region,
		const PixelRegion& stale);
	// Copies `region` of the window's presented picture into `buffer`.
	void CopyPresented(display_window_id id, Framebuffer& buffer,
		const PixelRegion& region) const;
	// Runs `reader` on the window's last presented picture under the
	// presentation lock (X11: Expose; headless: pixel reads). False when
	// there is no such window.
	bool WithPresented(display_window_id id,
		const std::function<void(const Framebuffer&)>& reader) const;

	// Asks for the clipboard's text for the window; it arrives as B_PASTE
	// when there is any (X: the CLIPBOARD selection, from its owner).
	void RequestPaste(display_window_id id);

	// The keys held on the whole display right now.
	virtual status_t GetKeyInfo(key_info* info) = 0;

	// The display's scale, or the largest one below it at which `frame`
	// (screen coordinates) ends inside the work area; 1 when none does.
	int32 ScaleToFit(BRect frame) const;

	InputRouter& Router() { return fRouter; }

protected:
	// The hooks run on the caller's thread; a backend with a display thread
	// queues them to it.
	virtual void CreateWindow(
		display_window_id id, const DisplayWindowSpec& spec) = 0;
	virtual void DestroyWindow(display_window_id id) = 0;
	virtual void SetWindowVisible(display_window_id id, bool visible) = 0;
	virtual void SetWindowFrame(display_window_id id, BRect frame) = 0;
	virtual void SetWindowTitle(display_window_id id, const char* title) = 0;
	virtual void RaiseWindow(display_window_id id) = 0;
	// The presented picture of `id` changed in `region`.
	virtual void Presented(display_window_id id, const PixelRegion& region) = 0;
	// The part of the screen that windows may take (pixels), without the
	// desktop's panels; asked for only at a scale above 1.
	virtual PixelRect WorkArea() const = 0;
	// Has the clipboard's text sent to Router().Pasted, later or at once.
	virtual void ReadClipboard(display_window_id id) = 0;

private:
	InputRouter fRouter;
	mutable std::mutex fPresentLock;
	std::map<display_window_id, Framebuffer> fPresented;
};

// The display, chosen on first use.
DisplayBackend& CurrentDisplay();
// Installs `display` (tests: the headless one) before the first window;
// false, and `display` deleted, when a display is already in use.
bool InstallDisplay(std::unique_ptr<DisplayBackend> display);
// Stops the display's thread and closes it; the default display does so
// when the application ends (ApplicationEnd.h), so that nothing of it runs
// while the process takes down its statics.
void CloseDisplay();
// The platform's display (X11); prints one line and exits non-zero when
// there is none. Defined in DefaultDisplay.cpp.
std::unique_ptr<DisplayBackend> CreateDefaultDisplay();

} // namespace BPrivate

#endif
