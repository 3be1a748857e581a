// What a window draws into: its framebuffer, the part of it changed since
// the last presentation, and the clip of the update being drawn. And the
// only ways a window and its views reach into each other.
#ifndef _WINDOW_PRIVATE_H
#define _WINDOW_PRIVATE_H

#include <Rect.h>
#include <View.h>
#include <Window.h>

#include "DisplayBackend.h"
#include "Framebuffer.h"
#include "PixelRegion.h"

class BBitmap;
class BTextControl;

namespace BPrivate {

struct WindowCanvas {
	// More rectangles than this are presented as their frame.
	static constexpr size_t kMaxDamageRects = 4;
	// A stale part split into more rectangles than this is brought up
	// whole.
	static constexpr size_t kMaxStaleRects = 16;

	void AddDamage(PixelRect rect)
	{
		damage.Include(rect);
		damage.CoarsenTo(kMaxDamageRects);
	}
	// Before drawing within `clip`: what is stale there is brought up from
	// the presented picture, except `covered`, which the drawing paints
	// over whole.
	void PrepareToDraw(PixelRect clip, PixelRect covered);
	// Presents what changed since the last time.
	void Present();

	Framebuffer buffer;
	// The window's own scale: the display's, or smaller where the window
	// would not fit the screen at it.
	int32 scale = 1;
	PixelRegion damage;
	// A present exchanges the buffer with the presented picture: the parts
	// of the buffer that still hold the picture presented before it, which
	// drawing has not painted over yet.
	PixelRegion stale;
	display_window_id displayId = kNoDisplayWindow;
	// Set while a view draws an update: drawing is clipped to it (window
	// pixels).
	const PixelRegion* updateClip = nullptr;
};

// The scale `view` is drawn at: its window's, the display's while it is in
// no window.
int32 ScaleOf(const BView* view);
// The scale of the window whose thread calls; the display's on any other.
int32 ScaleOfCallingWindow();

// What a view may do to its window.
class WindowAccess {
private:
	friend class BitmapAccess;
	friend class ::BView;
	friend class ::BTextControl;
	friend int32 ScaleOf(const BView* view);
	friend int32 ScaleOfCallingWindow();

	static WindowCanvas& Canvas(BWindow* window) { return window->Canvas(); }
	static void UpdateRequested(BWindow* window) { window->UpdateRequested(); }
	static void SetFocusView(BWindow* window, BView* view)
	{
		window->SetFocusView(view);
	}
	static void SetMouseHolder(BWindow* window, BView* view)
	{
		window->SetMouseHolder(view);
	}
	static void GetMouseInWindow(
		const BWindow* window, BPoint* where, uint32* buttons)
	{
		window->GetMouseInWindow(where, buttons);
	}
	static void ViewRemoved(BWindow* window, BView* view)
	{
		window->ViewRemoved(view);
	}
	// The clipboard's text comes to the focus view as B_PASTE.
	static void RequestPaste(BWindow* window) { window->RequestPaste(); }
};

// What a view may read of a bitmap: its pixels and their scale.
class BitmapAccess {
private:
	friend class ::BView;

	static const WindowCanvas& Canvas(const BBitmap* bitmap);
};

// What a window may do to its views.
class ViewAccess {
private:
	friend class ::BWindow;

	static void MakeTopView(BView* view) { view->MakeTopView(); }
	static void AttachTo(BView* view, BWindow* window)
	{
		view->AttachTo(window);
	}
	static void CallAllAttached(BView* view) { view->CallAllAttached(); }
	static void DetachFrom(BView* view) { view->DetachFrom(); }
	static BView* ViewAt(BView* view, BPoint where)
	{
		return view->ViewAt(where);
	}
	static BPoint OffsetInWindow(const BView* view)
	{
		return view->OffsetInWindow();
	}
	static void DrawTree(BView* view, PixelRegion& pending)
	{
		view->DrawTree(pending);
	}
};

} // namespace BPrivate

#endif
