// The display without a screen, for tests. Install it before the first
// window is created:
//
//     BPrivate::HeadlessDisplay& display = BPrivate::HeadlessDisplay::Install();
//     ... create and Show() windows ...
//     int32 id = display.FindWindow("Zorvel");
//     display.Click(id, BPoint(30, 40));      // down and up, window coords
//     display.PressKey(id, 0x3c);              // Be raw key code 'A'
//     display.WaitIdle(id);
//     rgb_color c = display.PixelAt(id, 30, 40);   // last presented picture
//
// Install(2) runs the display at scale 2: pictures hold 2 × 2 pixels for
// each Be pixel and input positions are pixels (see PixelRect.h).
//
// Input goes through the shared InputRouter exactly as on X11 (key
// classification from the system keymap, modality, click counting).
// tests/common/HeadlessApp.h wraps this for GUI suites.
#ifndef _HEADLESS_DISPLAY_H
#define _HEADLESS_DISPLAY_H

#include <GraphicsDefs.h>

#include "DisplayBackend.h"

#include <atomic>
#include <initializer_list>
#include <vector>

namespace BPrivate {

class HeadlessDisplay : public DisplayBackend {
public:
	// Installs a headless display as the current one (once per process;
	// the first call's scale counts) and returns it; fails loudly when
	// another display is in use.
	static HeadlessDisplay& Install(int32 scale = 1);

	// Windows that are open on the display, oldest first.
	std::vector<display_window_id> Windows() const;
	// The newest open window with this title, or kNoDisplayWindow.
	display_window_id FindWindow(const char* title) const;
	// Waits up to `timeoutMs` for such a window; kNoDisplayWindow if none.
	display_window_id WaitForWindow(
		const char* title, int32 timeoutMs = 5000) const;
	BLooper* LooperOf(display_window_id id) const;
	BRect FrameOf(display_window_id id) const;
	bool IsShown(display_window_id id) const;

	// Input, in the window's content pixels (its Be coordinates at scale
	// 1). Click is down then up.
	void MouseDown(display_window_id id, BPoint where, uint32 button = 1);
	void MouseUp(display_window_id id, BPoint where, uint32 button = 1);
	void MouseMove(display_window_id id, BPoint where);
	void Click(display_window_id id, BPoint where, uint32 button = 1);
	// `steps` wheel steps, positive downwards, at the last pointer position.
	void Wheel(display_window_id id, float steps);
	void KeyDown(display_window_id id, uint32 key);
	void KeyUp(display_window_id id, uint32 key);
	void PressKey(display_window_id id, uint32 key);
	// The close box.
	void Close(display_window_id id);
	// The keyboard changed outside the program.
	void KeymapChanged();
	// What the clipboard holds for a paste (empty: nothing).
	void SetClipboard(const std::string& text);

	// What get_key_info reports: these keys held (modifiers from the keys
	// that went through the router).
	void SetHeldKeys(std::initializer_list<uint8> keys);
	void SetHeldKeys(const std::vector<uint8>& keys);

	// Waits until the window's queue is empty and nothing is being
	// dispatched (true), or the window is gone (true), or the timeout ends
	// (false).
	bool WaitIdle(display_window_id id, int32 timeoutMs = 5000) const;
	// The same for every looper of the process (the application too).
	bool WaitAllIdle(int32 timeoutMs = 5000) const;

	// The last presented picture (pixels).
	rgb_color PixelAt(display_window_id id, int32 x, int32 y) const;
	Framebuffer Snapshot(display_window_id id) const;
	// What the window presented since the last call.
	PixelRegion TakePresentedRegion(display_window_id id);

	status_t GetKeyInfo(key_info* info) override;
	// How many times get_key_info was answered.
	int32 KeyInfoQueries() const { return fKeyInfoQueries; }
	// The screen's work area in pixels for the windows made after it
	// (unbounded until set).
	void SetWorkArea(PixelRect area);

protected:
	void CreateWindow(
		display_window_id id, const DisplayWindowSpec& spec) override;
	void DestroyWindow(display_window_id id) override;
	void SetWindowVisible(display_window_id id, bool visible) override;
	void SetWindowFrame(display_window_id id, BRect frame) override;
	void SetWindowTitle(display_window_id id, const char* title) override;
	void RaiseWindow(display_window_id id) override;
	void Presented(display_window_id id, const PixelRegion& region) override;
	PixelRect WorkArea() const override;
	void ReadClipboard(display_window_id id) override;

private:
	struct Window {
		DisplayWindowSpec spec;
		bool shown = false;
	};

	const Window* Find(display_window_id id) const;

	mutable std::mutex fLock;
	std::map<display_window_id, Window> fWindows;
	key_info fKeys;
	std::atomic<int32> fKeyInfoQueries = 0;
	std::map<display_window_id, PixelRegion> fPresentedRegions;
	PixelRect fWorkArea{0, 0, 1 << 20, 1 << 20};
	std::string fClipboard;
};

} // namespace BPrivate

#endif
