// A window for the controls' suites: a panel-coloured host view "Host" to
// put controls on, and a record of the codes that reach the window's
// MessageReceived (what a control's target hands on).
#ifndef CONTROLS_WINDOW_H
#define CONTROLS_WINDOW_H

#include <InterfaceDefs.h>
#include <Message.h>
#include <View.h>
#include <Window.h>

#include "common/HeadlessApp.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

class ControlsWindow : public BWindow {
public:
	ControlsWindow(BRect frame, const char* title) :
		BWindow(frame, title, B_TITLED_WINDOW, B_NOT_RESIZABLE),
		fHost(new BView(Bounds(), "Host", B_FOLLOW_ALL_SIDES, B_WILL_DRAW))
	{
		fHost->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		AddChild(fHost);
	}

	BView* Host() const { return fHost; }

	void MessageReceived(BMessage* message) override
	{
		{
			std::lock_guard<std::mutex> lock(fLock);
			fCodes.push_back(message->what);
		}
		BWindow::MessageReceived(message);
	}

	// The codes received so far, in order, leaving out the layer's own
	// key messages.
	std::vector<uint32> Codes()
	{
		std::lock_guard<std::mutex> lock(fLock);
		std::vector<uint32> codes;
		for (uint32 code : fCodes) {
			if (code != B_KEY_DOWN && code != B_KEY_UP
				&& code != B_UNMAPPED_KEY_DOWN && code != B_UNMAPPED_KEY_UP
				&& code != B_MODIFIERS_CHANGED)
				codes.push_back(code);
		}
		return codes;
	}

	// The key-downs that no view took.
	int32 KeyDowns()
	{
		std::lock_guard<std::mutex> lock(fLock);
		return (int32)std::count(fCodes.begin(), fCodes.end(), B_KEY_DOWN);
	}

private:
	BView* fHost;
	std::mutex fLock;
	std::vector<uint32> fCodes;
};

inline BPoint
Centre(BRect rect)
{
	return BPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// A point of a view, given in the view's coordinates, in its window's.
inline BPoint
InWindow(HeadlessApp& app, int32 id, BView* view, BPoint where)
{
	BPoint result;
	app.WithWindow(id, [&](BWindow* window) {
		result = view->ConvertToScreen(where) - window->Frame().LeftTop();
	});
	return result;
}

// The pixel at the centre of a view, in its window's coordinates: input
// comes in whole pixels (halves go right and down, as Be pixel centres do).
inline BPoint
CentreInWindow(HeadlessApp& app, int32 id, BView* view)
{
	BRect bounds;
	app.WithWindow(id, [&](BWindow*) { bounds = view->Bounds(); });
	const BPoint centre = InWindow(app, id, view, Centre(bounds));
	return BPoint(std::floor(centre.x + 0.5f), std::floor(centre.y + 0.5f));
}

// The bounding box of the text-dark pixels (darker than any bevel) in a
// rectangle of the window; invalid when there are none.
inline BRect
DarkPixels(BPrivate::HeadlessDisplay& display, int32 id, BRect area)
{
	BRect box;
	for (int32 y = (int32)area.top; y <= (int32)area.bottom; y++) {
		for (int32 x = (int32)area.left; x <= (int32)area.right; x++) {
			rgb_color c = display.PixelAt(id, x, y);
			if (c.red >= 80 || c.green >= 80 || c.blue >= 80)
				continue;
			box = box.IsValid() ? box | BRect(x, y, x, y) : BRect(x, y, x, y);
		}
	}
	return box;
}

#endif
