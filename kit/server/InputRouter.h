// The input routing that every display backend shares. A backend reports
// raw events here (key codes already in the Be numbering, positions in the
// window's content pixels, or the screen's for a window's origin); the
// router
// - maps positions back to Be coordinates (ToBePoint: at scale s, pixel x is
//   Be x / s rounded down);
// - turns a key going down or up into B_KEY_DOWN / B_UNMAPPED_KEY_DOWN /
//   B_KEY_UP / B_UNMAPPED_KEY_UP, or, for a key that holds a modifier role in
//   the current system keymap, into B_MODIFIERS_CHANGED (and no key message),
//   tracking Caps, Num and Scroll Lock;
// - turns button, motion and wheel events into B_MOUSE_DOWN / B_MOUSE_UP /
//   B_MOUSE_MOVED / B_MOUSE_WHEEL_CHANGED with the click count;
// - drops mouse and keyboard input to every window but the newest shown
//   B_MODAL_APP_WINDOW_FEEL window while one is open (a close request is not
//   input and always goes through);
// and posts the message to the window's looper.
#ifndef _INPUT_ROUTER_H
#define _INPUT_ROUTER_H

#include <Message.h>

#include "KeyClassifier.h"

#include <mutex>
#include <string>
#include <vector>

class BLooper;

namespace BPrivate {

// Private messages from the display to a window.
enum {
	kMsgWindowMoved = '_WMV', // "where": BPoint, new content origin
	kMsgWindowActivated = '_WAC', // "active": bool
	kMsgWindowUpdate = '_UPD' // draw what is invalid
};

class InputRouter {
public:
	InputRouter();

	// Window registry, kept by DisplayBackend.
	// Its input arrives in pixels of `scale` per Be pixel.
	void AddWindow(int32 id, BLooper* looper, bool modal, int32 scale = 1);
	void SetWindowShown(int32 id, bool shown);
	void RemoveWindow(int32 id);
	// The newest shown window other than `id`, or -1.
	int32 NewestShownWindow(int32 exceptId) const;

	// Events; `when` in microseconds (0: now).
	void KeyEvent(int32 window, uint32 key, bool down, bigtime_t when = 0);
	void MouseDown(
		int32 window, BPoint pixel, uint32 button, bigtime_t when = 0);
	void MouseUp(int32 window, BPoint pixel, uint32 button, bigtime_t when = 0);
	void MouseMoved(int32 window, BPoint pixel, bigtime_t when = 0);
	void WheelChanged(int32 window, float deltaY, bigtime_t when = 0);
	void CloseRequested(int32 window);
	// The clipboard's text that the window asked for: B_PASTE to it.
	void Pasted(int32 window, const std::string& text);
	void WindowMoved(int32 window, BPoint contentOrigin);
	void WindowActivated(int32 window, bool active);
	// The display's keyboard changed: B_KEYMAP_CHANGED to be_app.
	void KeymapChanged();

	// The modifier state the key events have built.
	uint32 Modifiers() const;
	// The last pointer position reported in `window` (Be coordinates) and
	// the buttons held.
	void GetMouse(int32 window, BPoint* where, uint32* buttons) const;
	// Whether input for `window` is delivered now.
	bool TakesInput(int32 window) const;

	static bigtime_t Now();

private:
	struct Window {
		int32 id;
		BLooper* looper;
		bool modal;
		int32 scale;
		bool shown;
		BPoint mouse;
	};

	Window* Find(int32 id);
	const Window* Find(int32 id) const;
	bool TakesInputLocked(int32 id) const;
	void PostLocked(int32 window, BMessage& message, bool isInput);
	BMessage MouseMessage(
		uint32 what, Window& window, BPoint where, bigtime_t when) const;

	mutable std::mutex fLock;
	std::vector<Window> fWindows; // oldest first
	KeyClassifier fKeys;
	uint32 fButtons;
	// The window whose press was delivered: its release is delivered too,
	// even when a modal window has opened since (say, from that press).
	int32 fPressWindow;
	int32 fClickWindow;
	uint32 fClickButton;
	BPoint fClickWhere;
	bigtime_t fClickTime;
	int32 fClicks;
};

} // namespace BPrivate

#endif
