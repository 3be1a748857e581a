/*
 * Keeps what the backends share: it numbers windows, registers them with the input router and
 * holds each window's last presented picture, then calls the backend's hooks for the rest. Pixels
 * go from a window's framebuffer into fPresented under fPresentLock; the Presented hook runs once
 * that lock is released, so it may read the picture back through WithPresented. The display in use
 * sits behind sDisplayLock, installed beforehand or created on first use.
 */
#include "DisplayBackend.h"

#include <ApplicationEnd.h>

#include <atomic>

namespace BPrivate {

namespace {

std::mutex sDisplayLock;
// The default display goes when the application ends, after the last
// window's thread is done (ApplicationEnd.h); an installed one stays.
DisplayBackend* sDisplay = nullptr;

} // namespace

DisplayBackend::DisplayBackend() = default;

DisplayBackend::~DisplayBackend() = default;

display_window_id
DisplayBackend::OpenWindow(DisplayWindowSpec spec)
{
	// Static and atomic: windows opened from different threads, or on a later display, get ids of
	// their own.
	static std::atomic<display_window_id> nextId{1};
	const display_window_id id = nextId++;
	if (spec.modal)
		spec.under = fRouter.NewestShownWindow(id);
	// The router knows the window before the backend creates it, so its first input event already
	// finds an entry.
	fRouter.AddWindow(id, spec.looper, spec.modal, spec.scale);
	CreateWindow(id, spec);
	return id;
}

int32
DisplayBackend::ScaleToFit(BRect frame) const
{
	int32 scale = DisplayScale();
	// At 1 there is nothing to fit: the work area is not asked for.
	if (scale <= 1)
		return scale;
	const PixelRect area = WorkArea();
	// Only the right and bottom edges count. With a display scale of 3 and an area ending at 1920,
	// a frame from 0 to about 900 needs some 2700 pixels at 3 and 1800 at 2, so 2 is taken; 1 is
	// never tested.
	for (; scale > 1; scale--) {
		const PixelRect pixels = ToPixelRect(frame, scale);
		if (pixels.right <= area.right && pixels.bottom <= area.bottom)
			break;
	}
	return scale;
}

void
DisplayBackend::ShowWindow(display_window_id id, bool show)
{
	fRouter.SetWindowShown(id, show);
	SetWindowVisible(id, show);
}

void
DisplayBackend::MoveWindow(display_window_id id, BRect frame)
{
	SetWindowFrame(id, frame);
}

void
DisplayBackend::SetTitle(display_window_id id, const char* title)
{
	SetWindowTitle(id, title);
}

void
DisplayBackend::ActivateWindow(display_window_id id)
{
	RaiseWindow(id);
}

void
DisplayBackend::RequestPaste(display_window_id id)
{
	ReadClipboard(id);
}

void
DisplayBackend::CloseWindow(display_window_id id)
{
	fRouter.RemoveWindow(id);
	DestroyWindow(id);
	std::lock_guard<std::mutex> lock(fPresentLock);
	fPresented.erase(id);
}

void
DisplayBackend::Present(
	display_window_id id, const Framebuffer& buffer, const PixelRegion& region)
{
	PixelRegion copied;
	{
		std::lock_guard<std::mutex> lock(fPresentLock);
		Framebuffer& picture = fPresented[id];
		for (const PixelRect& rect : region.Rects())
			copied.Include(picture.CopyRegion(buffer, rect));
	}
	if (!copied.IsEmpty())
		Presented(id, copied);
}

PixelRegion
DisplayBackend::PresentByExchange(display_window_id id, Framebuffer& buffer,
	const PixelRegion& region, const PixelRegion& stale)
{
	bool exchanged = false;
	{
		std::lock_guard<std::mutex> lock(fPresentLock);
		Framebuffer& picture = fPresented[id];
		exchanged = picture.Width() == buffer.Width()
			&& picture.Height() == buffer.Height();
		if (exchanged) {
			// This must come before the swap, while `picture` is still the newer one. `stale` must
			// leave out what was just drawn, since the copy overwrites it.
			for (const PixelRect& rect : stale.Rects())
				buffer.CopyRegion(picture, rect);
			std::swap(picture, buffer);
		} else
			picture.CopyRegion(buffer, buffer.Bounds());
	}
	const PixelRegion presented = exchanged ? region.Intersect(buffer.Bounds())
											: PixelRegion(buffer.Bounds());
	if (!presented.IsEmpty())
		Presented(id, presented);
	// After a copy both buffers hold the same pixels, so nothing is stale.
	return exchanged ? presented : PixelRegion();
}

void
DisplayBackend::CopyPresented(
	display_window_id id, Framebuffer& buffer, const PixelRegion& region) const
{
	WithPresented(id, [&](const Framebuffer& picture) {
		if (picture.Width() != buffer.Width()
			|| picture.Height() != buffer.Height())
			return;
		for (const PixelRect& rect : region.Rects())
			buffer.CopyRegion(picture, rect);
	});
}

bool
DisplayBackend::WithPresented(display_window_id id,
	const std::function<void(const Framebuffer&)>& reader) const
{
	std::lock_guard<std::mutex> lock(fPresentLock);
	auto found = fPresented.find(id);
	if (found == fPresented.end())
		return false;
	// The lock is not recursive: `reader` must not present, close a window or read a picture
	// through this display.
	reader(found->second);
	return true;
}

DisplayBackend&
CurrentDisplay()
{
	std::lock_guard<std::mutex> lock(sDisplayLock);
	if (sDisplay == nullptr) {
		sDisplay = CreateDefaultDisplay().release();
		SetApplicationEndHook(CloseDisplay);
	}
	return *sDisplay;
}

bool
InstallDisplay(std::unique_ptr<DisplayBackend> display)
{
	std::lock_guard<std::mutex> lock(sDisplayLock);
	if (sDisplay != nullptr)
		return false;
	sDisplay = display.release();
	return true;
}

void
CloseDisplay()
{
	std::lock_guard<std::mutex> lock(sDisplayLock);
	// The destructor runs under sDisplayLock, so nothing it calls or waits for may call
	// CurrentDisplay().
	delete sDisplay;
	sDisplay = nullptr;
}

} // namespace BPrivate

status_t
get_key_info(key_info* info)
{
	if (info == NULL)
		return B_BAD_VALUE;
	return BPrivate::CurrentDisplay().GetKeyInfo(info);
}
