// BBitmap: an off-screen picture. Views added to it draw into it as they
// would into a window (their Window() is the bitmap's own off-screen one,
// which is never shown and has no thread), between Lock() and Unlock();
// BView::DrawBitmap puts the picture into a window. Its pixels are at the
// scale of the window whose thread makes it, so that a view draws the
// same pixels in it as in that window; made on any other thread, at the
// display's.
#ifndef _BITMAP_H
#define _BITMAP_H

#include <GraphicsDefs.h>
#include <Rect.h>

#include <memory>

class BView;
class BWindow;
namespace BPrivate {
class BitmapAccess;
}

// Every bitmap takes views; the flag is there for Be code that asks.
enum { B_BITMAP_ACCEPTS_VIEWS = 0x00000002 };

class BBitmap {
public:
	BBitmap(BRect bounds, uint32 flags, color_space space = B_RGB32);
	// Deletes the views added to it.
	~BBitmap();

	BBitmap(const BBitmap&) = delete;
	BBitmap& operator=(const BBitmap&) = delete;

	// (0, 0, width, height).
	BRect Bounds() const;
	void AddChild(BView* view);
	bool RemoveChild(BView* view);
	bool Lock();
	void Unlock();

private:
	friend class BPrivate::BitmapAccess;

	std::unique_ptr<BWindow> fWindow;
};

#endif
