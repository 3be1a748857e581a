/*
 * Stands in for a screen in memory: the window hooks record each window's spec and visibility in a
 * map, which tests query, while injected input goes straight to the router on the calling thread.
 * Pictures stay in the base class and are read through WithPresented. Windows handle their
 * messages on their own loopers, so a test injects input, waits with WaitIdle and only then reads
 * pixels. fLock guards the recorded state and is not held during calls into the router.
 */
#include "HeadlessDisplay.h"

#include <LooperList.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace BPrivate {

namespace {

// Polls `condition` every millisecond until it holds or the time is up.
template <typename Condition>
bool
WaitFor(int32 timeoutMs, Condition condition)
{
	// A steady clock keeps the deadline in place when the system time is changed.
	const auto deadline =
		std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	// The condition is tested before the deadline, so a timeout of 0 still checks once, and a
	// condition that comes true during the last sleep still counts.
	while (!condition()) {
		if (std::chrono::steady_clock::now() >= deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return true;
}

} // namespace

HeadlessDisplay&
HeadlessDisplay::Install(int32 scale)
{
	// The initializer runs once, even when several threads call at the same time. Ownership passes
	// to InstallDisplay, so only the raw pointer is kept here.
	static HeadlessDisplay* installed = [scale] {
		SetDisplayScale(scale);
		auto display = std::make_unique<HeadlessDisplay>();
		HeadlessDisplay* raw = display.get();
		if (!InstallDisplay(std::move(display))) {
			fprintf(stderr,
				"HeadlessDisplay::Install: another display is "
				"already in use\n");
			abort();
		}
		return raw;
	}();
	return *installed;
}

std::vector<display_window_id>
HeadlessDisplay::Windows() const
{
	std::lock_guard<std::mutex> lock(fLock);
	std::vector<display_window_id> ids;
	for (const auto& [id, window] : fWindows)
		ids.push_back(id);
	return ids;
}

display_window_id
HeadlessDisplay::FindWindow(const char* title) const
{
	std::lock_guard<std::mutex> lock(fLock);
	// Ids grow with each window opened and the map is sorted by id, so walking backwards meets the
	// newest first: of windows 3 and 7 with the same title, 7 is returned.
	for (auto it = fWindows.rbegin(); it != fWindows.rend(); ++it) {
		if (it->second.spec.title == title)
			return it->first;
	}
	return kNoDisplayWindow;
}

display_window_id
HeadlessDisplay::WaitForWindow(const char* title, int32 timeoutMs) const
{
	display_window_id id = kNoDisplayWindow;
	// FindWindow takes and releases fLock on each poll, which lets the thread that opens the
	// window get in between.
	WaitFor(timeoutMs, [&] {
		id = FindWindow(title);
		return id != kNoDisplayWindow;
	});
	return id;
}

// The caller must hold fLock and must not use the pointer after releasing it, because
// DestroyWindow may erase the entry.
const HeadlessDisplay::Window*
HeadlessDisplay::Find(display_window_id id) const
{
	auto found = fWindows.find(id);
	return found != fWindows.end() ? &found->second : nullptr;
}

BLooper*
HeadlessDisplay::LooperOf(display_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	const Window* window = Find(id);
	return window != nullptr ? window->spec.looper : nullptr;
}

BRect
HeadlessDisplay::FrameOf(display_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	const Window* window = Find(id);
	return window != nullptr ? window->spec.frame : BRect();
}

bool
HeadlessDisplay::IsShown(display_window_id id) const
{
	std::lock_guard<std::mutex> lock(fLock);
	const Window* window = Find(id);
	return window != nullptr && window->shown;
}

void
HeadlessDisplay::MouseDown(display_window_id id, BPoint where, uint32 button)
{
	Router().MouseDown(id, where, button);
}

void
HeadlessDisplay::MouseUp(display_window_id id, BPoint where, uint32 button)
{
	Router().MouseUp(id, where, button);
}

void
HeadlessDisplay::MouseMove(display_window_id id, BPoint where)
{
	Router().MouseMoved(id, where);
}

void
HeadlessDisplay::Click(display_window_id id, BPoint where, uint32 button)
{
	MouseDown(id, where, button);
	MouseUp(id, where, button);
}

void
HeadlessDisplay::Wheel(display_window_id id, float steps)
{
	Router().WheelChanged(id, steps);
}

void
HeadlessDisplay::KeyDown(display_window_id id, uint32 key)
{
	Router().KeyEvent(id, key, true);
}

void
HeadlessDisplay::KeyUp(display_window_id id, uint32 key)
{
	Router().KeyEvent(id, key, false);
}

void
HeadlessDisplay::PressKey(display_window_id id, uint32 key)
{
	KeyDown(id, key);
	KeyUp(id, key);
}

void
HeadlessDisplay::Close(display_window_id id)
{
	Router().CloseRequested(id);
}

void
HeadlessDisplay::KeymapChanged()
{
	Router().KeymapChanged();
}

void
HeadlessDisplay::SetHeldKeys(std::initializer_list<uint8> keys)
{
	SetHeldKeys(std::vector<uint8>(keys));
}

void
HeadlessDisplay::SetHeldKeys(const std::vector<uint8>& keys)
{
	std::lock_guard<std::mutex> lock(fLock);
	// The new keys replace the ones held before instead of adding to them.
	memset(fKeys.key_states, 0, sizeof(fKeys.key_states));
	for (uint8 key : keys) {
		// Each key is one bit, the highest bit of a byte first: key 0x3c (60) is byte 7, mask 0x80
		// >> 4 = 0x08. Keys from 128 up are ignored.
		if (key < 128)
			fKeys.key_states[key / 8] |= 0x80 >> (key % 8);
	}
}

status_t
HeadlessDisplay::GetKeyInfo(key_info* info)
{
	fKeyInfoQueries++;
	{
		std::lock_guard<std::mutex> lock(fLock);
		*info = fKeys;
	}
	// Set after the copy, which would otherwise overwrite it with the modifiers stored in fKeys.
	info->modifiers = Router().Modifiers();
	return B_OK;
}

bool
HeadlessDisplay::WaitIdle(display_window_id id, int32 timeoutMs) const
{
	return WaitFor(timeoutMs, [&] {
		// Looked up anew on each poll, so a window that closes during the wait ends it with true.
		BLooper* looper = LooperOf(id);
		return looper == nullptr || LooperList::Default().IsIdle(looper);
	});
}

bool
HeadlessDisplay::WaitAllIdle(int32 timeoutMs) const
{
	return WaitForAllLoopersIdle(timeoutMs);
}

rgb_color
HeadlessDisplay::PixelAt(display_window_id id, int32 x, int32 y) const
{
	// This transparent black is what comes back for an unknown window, one that has presented
	// nothing yet, or a position outside the picture.
	rgb_color color = make_color(0, 0, 0, 0);
	WithPresented(id, [&](const Framebuffer& buffer) {
		if (x >= 0 && y >= 0 && x < buffer.Width() && y < buffer.Height())
			color = Framebuffer::Unpack(buffer.Pixel(x, y));
	});
	return color;
}

Framebuffer
HeadlessDisplay::Snapshot(display_window_id id) const
{
	Framebuffer copy;
	// Copied under the presentation lock, so no present can change the picture halfway; without a
	// picture the result is a default Framebuffer.
	WithPresented(id, [&](const Framebuffer& buffer) { copy = buffer; });
	return copy;
}

void
HeadlessDisplay::CreateWindow(
	display_window_id id, const DisplayWindowSpec& spec)
{
	std::lock_guard<std::mutex> lock(fLock);
	fWindows[id] = Window{spec, false};
}

void
HeadlessDisplay::DestroyWindow(display_window_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	// Only the window's entry goes; the region it presented can still be taken afterwards.
	fWindows.erase(id);
}

void
HeadlessDisplay::SetWindowVisible(display_window_id id, bool visible)
{
	std::lock_guard<std::mutex> lock(fLock);
	// Uses find and not [], so that a call for a closed window does not put it back into the map.
	if (auto found = fWindows.find(id); found != fWindows.end())
		found->second.shown = visible;
}

void
HeadlessDisplay::SetWindowFrame(display_window_id id, BRect frame)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (auto found = fWindows.find(id); found != fWindows.end())
		found->second.spec.frame = frame;
}

void
HeadlessDisplay::SetWindowTitle(display_window_id id, const char* title)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (auto found = fWindows.find(id); found != fWindows.end())
		found->second.spec.title = title;
}

// No stacking order is kept, so there is nothing to change: FindWindow goes by age, not by which
// window was raised last.
void
HeadlessDisplay::RaiseWindow(display_window_id)
{
}

void
HeadlessDisplay::SetWorkArea(PixelRect area)
{
	std::lock_guard<std::mutex> lock(fLock);
	fWorkArea = area;
}

PixelRect
HeadlessDisplay::WorkArea() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fWorkArea;
}

void
HeadlessDisplay::Presented(display_window_id id, const PixelRegion& region)
{
	std::lock_guard<std::mutex> lock(fLock);
	PixelRegion& presented = fPresentedRegions[id];
	// Regions add up over several presents until TakePresentedRegion empties them.
	presented.Include(region);
	presented.CoarsenTo(16);
}

PixelRegion
HeadlessDisplay::TakePresentedRegion(display_window_id id)
{
	std::lock_guard<std::mutex> lock(fLock);
	PixelRegion region;
	// Taking and emptying are one step under the lock, so a present from another thread lands
	// either in this result or in the next one, and is not lost.
	std::swap(region, fPresentedRegions[id]);
	return region;
}

void
HeadlessDisplay::SetClipboard(const std::string& text)
{
	std::lock_guard<std::mutex> lock(fLock);
	fClipboard = text;
}

void
HeadlessDisplay::ReadClipboard(display_window_id id)
{
	// The text is copied so that fLock is free again before the router runs. The paste is
	// delivered at once, on the caller's thread, and an empty clipboard sends nothing.
	std::string text;
	{
		std::lock_guard<std::mutex> lock(fLock);
		text = fClipboard;
	}
	if (!text.empty())
		Router().Pasted(id, text);
}

} // namespace BPrivate
