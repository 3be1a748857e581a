/*
 * Wraps an off-screen window whose bounds are moved to start at (0, 0), and passes views, locking
 * and canvas access on to it.
 */
#include <Bitmap.h>

#include <Window.h>

#include "WindowPrivate.h"

BBitmap::BBitmap(BRect bounds, uint32, color_space) :
	fWindow(new BWindow(
		bounds.OffsetToCopy(0, 0), BPrivate::ScaleOfCallingWindow()))
{
}

// Defined here, where BWindow is complete; the header only forward-declares it.
BBitmap::~BBitmap() = default;

BRect
BBitmap::Bounds() const
{
	return fWindow->Bounds();
}

void
BBitmap::AddChild(BView* view)
{
	fWindow->AddChild(view);
}

bool
BBitmap::RemoveChild(BView* view)
{
	return fWindow->RemoveChild(view);
}

bool
BBitmap::Lock()
{
	return fWindow->Lock();
}

void
BBitmap::Unlock()
{
	fWindow->Unlock();
}

const BPrivate::WindowCanvas&
BPrivate::BitmapAccess::Canvas(const BBitmap* bitmap)
{
	return WindowAccess::Canvas(bitmap->fWindow.get());
}
