/*
 * Turns raw display events into messages for the windows' loopers and keeps the button, click and
 * modifier state they share. An event method takes fLock, updates that state, builds a message and
 * hands it to PostLocked, which looks up the window and applies the modal rule. Find,
 * TakesInputLocked, PostLocked and MouseMessage expect fLock to be held already; std::mutex is not
 * recursive, so they must not call the public methods that lock. A window gets messages only after
 * AddWindow.
 */
#include "InputRouter.h"

#include <Application.h>
#include <Looper.h>
#include <OS.h>

#include "LooperList.h"
#include "PixelRect.h"

#include <cmath>
#include <utility>

namespace BPrivate {

namespace {

const bigtime_t kDoubleClickTime = 500000;
const float kDoubleClickDistance = 4;

} // namespace

InputRouter::InputRouter() :
	fButtons(0),
	fPressWindow(-1),
	fClickWindow(-1),
	fClickButton(0),
	fClickTime(0),
	fClicks(0)
{
}

bigtime_t
InputRouter::Now()
{
	return system_time();
}

void
InputRouter::AddWindow(int32 id, BLooper* looper, bool modal, int32 scale)
{
	std::lock_guard<std::mutex> lock(fLock);
	// New windows go to the end, hidden; showing one later does not move it, so newest means last
	// added.
	fWindows.push_back(Window{id, looper, modal, scale, false, BPoint()});
}

void
InputRouter::SetWindowShown(int32 id, bool shown)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (Window* window = Find(id))
		window->shown = shown;
}

void
InputRouter::RemoveWindow(int32 id)
{
	std::lock_guard<std::mutex> lock(fLock);
	std::erase_if(fWindows, [id](const Window& w) { return w.id == id; });
}

int32
InputRouter::NewestShownWindow(int32 exceptId) const
{
	std::lock_guard<std::mutex> lock(fLock);
	for (auto it = fWindows.rbegin(); it != fWindows.rend(); ++it) {
		if (it->shown && it->id != exceptId)
			return it->id;
	}
	return -1;
}

bool
InputRouter::TakesInput(int32 window) const
{
	std::lock_guard<std::mutex> lock(fLock);
	return TakesInputLocked(window);
}

bool
InputRouter::TakesInputLocked(int32 id) const
{
	for (auto it = fWindows.rbegin(); it != fWindows.rend(); ++it) {
		// Scanning from the end, the first shown modal window decides: with modals 3 and 5 both
		// shown and 5 added later, only 5 takes input.
		if (it->modal && it->shown)
			return it->id == id;
	}
	return true;
}

InputRouter::Window*
InputRouter::Find(int32 id)
{
	// as_const picks the const overload; without it this would call itself without end.
	return const_cast<Window*>(std::as_const(*this).Find(id));
}

// The pointer goes into fWindows, so it holds only while fLock is held and no window is added or
// removed.
const InputRouter::Window*
InputRouter::Find(int32 id) const
{
	for (const Window& window : fWindows) {
		if (window.id == id)
			return &window;
	}
	return nullptr;
}

void
InputRouter::PostLocked(int32 id, BMessage& message, bool isInput)
{
	Window* window = Find(id);
	if (window == nullptr || (isInput && !TakesInputLocked(id)))
		return;
	// The message was made for this post: it is handed over, not copied.
	QueuedMessage item;
	item.message = std::make_unique<BMessage>(std::move(message));
	(void)LooperList::Default().Post(window->looper, std::move(item));
}

void
InputRouter::KeyEvent(int32 window, uint32 key, bool down, bigtime_t when)
{
	std::lock_guard<std::mutex> lock(fLock);
	BMessage message;
	// Classify runs even when a modal window blocks this one, so modifiers and held keys stay in
	// step with the keyboard.
	if (fKeys.Classify(key, down, when != 0 ? when : Now(), &message))
		PostLocked(window, message, true);
}

BMessage
InputRouter::MouseMessage(
	uint32 what, Window& window, BPoint where, bigtime_t when) const
{
	// Stored even if PostLocked then drops the message, so GetMouse and the next wheel event see
	// the newest position.
	window.mouse = where;
	BMessage message(what);
	message.AddPoint("where", where);
	message.AddInt32("buttons", (int32)fButtons);
	message.AddInt32("modifiers", (int32)fKeys.Modifiers());
	message.AddInt64("when", when != 0 ? when : Now());
	return message;
}

void
InputRouter::MouseDown(int32 id, BPoint pixel, uint32 button, bigtime_t when)
{
	std::lock_guard<std::mutex> lock(fLock);
	Window* window = Find(id);
	if (window == nullptr)
		return;
	const BPoint where = ToBePoint(pixel, window->scale);
	when = when != 0 ? when : Now();
	// Each press is compared with the one before it, not with the first of the run. Presses at
	// 1000000 and 1400000 in the same spot give clicks 1 and 2; a third at 1900000 is exactly
	// 500000 later and starts again at 1.
	const bool again = id == fClickWindow && button == fClickButton
		&& when - fClickTime < kDoubleClickTime
		&& std::fabs(where.x - fClickWhere.x) <= kDoubleClickDistance
		&& std::fabs(where.y - fClickWhere.y) <= kDoubleClickDistance;
	fClicks = again ? fClicks + 1 : 1;
	fClickWindow = id;
	fClickButton = button;
	fClickWhere = where;
	fClickTime = when;
	fButtons |= button;
	if (TakesInputLocked(id))
		fPressWindow = id;
	BMessage message = MouseMessage(B_MOUSE_DOWN, *window, where, when);
	message.AddInt32("clicks", fClicks);
	PostLocked(id, message, true);
}

void
InputRouter::MouseUp(int32 id, BPoint pixel, uint32 button, bigtime_t when)
{
	std::lock_guard<std::mutex> lock(fLock);
	// Cleared before the window is looked up, so a release over a window that is gone still
	// counts.
	fButtons &= ~button;
	const bool pressedHere = id == fPressWindow;
	// With two buttons down the press window is kept until the second is up, so both releases
	// there get past the modal rule.
	if (fButtons == 0)
		fPressWindow = -1;
	if (Window* window = Find(id)) {
		BMessage message = MouseMessage(
			B_MOUSE_UP, *window, ToBePoint(pixel, window->scale), when);
		PostLocked(id, message, !pressedHere);
	}
}

void
InputRouter::MouseMoved(int32 id, BPoint pixel, bigtime_t when)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (Window* window = Find(id)) {
		BMessage message = MouseMessage(
			B_MOUSE_MOVED, *window, ToBePoint(pixel, window->scale), when);
		PostLocked(id, message, true);
	}
}

void
InputRouter::WheelChanged(int32 id, float deltaY, bigtime_t when)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (Window* window = Find(id)) {
		// A wheel event brings no position, so the last one stored for the window is used.
		BMessage message =
			MouseMessage(B_MOUSE_WHEEL_CHANGED, *window, window->mouse, when);
		message.AddFloat("be:wheel_delta_x", 0);
		message.AddFloat("be:wheel_delta_y", deltaY);
		PostLocked(id, message, true);
	}
}

void
InputRouter::CloseRequested(int32 id)
{
	std::lock_guard<std::mutex> lock(fLock);
	BMessage message(B_QUIT_REQUESTED);
	PostLocked(id, message, false);
}

void
InputRouter::Pasted(int32 id, const std::string& text)
{
	std::lock_guard<std::mutex> lock(fLock);
	BMessage message(B_PASTE);
	message.AddString("text", text.c_str());
	PostLocked(id, message, true);
}

void
InputRouter::KeymapChanged()
{
	{
		// The block ends the lock before be_app is posted to, so that post does not run under
		// fLock.
		std::lock_guard<std::mutex> lock(fLock);
		fKeys.KeymapChanged();
	}
	if (be_app != nullptr)
		be_app->PostMessage(B_KEYMAP_CHANGED);
}

void
InputRouter::WindowMoved(int32 id, BPoint contentOrigin)
{
	std::lock_guard<std::mutex> lock(fLock);
	const Window* window = Find(id);
	if (window == nullptr)
		return;
	BMessage message(kMsgWindowMoved);
	message.AddPoint("where", ToBePoint(contentOrigin, window->scale));
	PostLocked(id, message, false);
}

void
InputRouter::WindowActivated(int32 id, bool active)
{
	std::lock_guard<std::mutex> lock(fLock);
	BMessage message(kMsgWindowActivated);
	message.AddBool("active", active);
	PostLocked(id, message, false);
}

uint32
InputRouter::Modifiers() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fKeys.Modifiers();
}

void
InputRouter::GetMouse(int32 id, BPoint* where, uint32* buttons) const
{
	std::lock_guard<std::mutex> lock(fLock);
	const Window* window = Find(id);
	if (where != nullptr)
		*where = window != nullptr ? window->mouse : BPoint();
	if (buttons != nullptr)
		*buttons = fButtons;
}

} // namespace BPrivate
