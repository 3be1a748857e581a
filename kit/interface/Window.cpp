#include <Window.h>

#include <Button.h>
#include <Message.h>
#include <TextControl.h>
#include <View.h>

#include "DisplayBackend.h"
#include "FontFace.h"
#include "LooperList.h"
#include "ShortcutList.h"
#include "SpareThreads.h"
#include "WindowPrivate.h"

#include <cstring>
#include <thread>
#include <unistd.h>

using BPrivate::CurrentDisplay;
using BPrivate::ViewAccess;

namespace {

window_look
LookOf(window_type type)
{
	switch (type) {
		case B_MODAL_WINDOW:
			return B_MODAL_WINDOW_LOOK;
		case B_DOCUMENT_WINDOW:
			return B_DOCUMENT_WINDOW_LOOK;
		case B_BORDERED_WINDOW:
			return B_BORDERED_WINDOW_LOOK;
		// Type and look values differ here, so a cast would not do: the type is 21, its look 7.
		case B_FLOATING_WINDOW:
			return B_FLOATING_WINDOW_LOOK;
		default:
			return B_TITLED_WINDOW_LOOK;
	}
}

window_feel
FeelOf(window_type type)
{
	switch (type) {
		// A cast would go wrong here too: the type is 3, which as a feel means
		// B_MODAL_ALL_WINDOW_FEEL.
		case B_MODAL_WINDOW:
			return B_MODAL_APP_WINDOW_FEEL;
		case B_FLOATING_WINDOW:
			return B_FLOATING_APP_WINDOW_FEEL;
		default:
			return B_NORMAL_WINDOW_FEEL;
	}
}

// Fontconfig's setup and the plain face take milliseconds: they are read on
// a thread of their own from the first window on, once the display is open,
// while the program goes on making its windows and the window manager maps
// the first, not at the first drawing. (Begun before the connection, the
// thread made XOpenDisplay take 1.0 ms instead of 0.6.) The process waits
// for it at exit.
struct FontLoader {
	FontLoader() :
		loaded(BPrivate::SpareThreads::Start(
			[] { BPrivate::FontFace::Get(BPrivate::kPlainFace); }))
	{
	}
	~FontLoader() { loaded.wait(); }

	std::future<void> loaded;
};

void
LoadFontsAhead()
{
	// A function-local static is built once, under the language's own lock, so later windows start
	// no second thread.
	static FontLoader loader;
}

// The pixels of a window's content area.
BPrivate::PixelRect
ContentPixels(BRect frame, int32 scale)
{
	return BPrivate::ToPixelRect(frame.OffsetToCopy(0, 0), scale);
}

// The scale of the window whose loop runs on this thread; 0 on others.
thread_local int32 sThreadWindowScale = 0;

} // namespace

int32
BPrivate::ScaleOf(const BView* view)
{
	BWindow* window = view->Window();
	return window != NULL ? BPrivate::WindowAccess::Canvas(window).scale
						  : BPrivate::DisplayScale();
}

// Each pixel stale once is brought up at most once before the next present,
// here or by the present itself, where a copying present would have copied
// every pixel drawn: a page turned in a picker paints its whole grid over
// what is stale and is presented without a copy.
void
BPrivate::WindowCanvas::PrepareToDraw(PixelRect clip, PixelRect covered)
{
	if (stale.IsEmpty())
		return;
	PixelRegion wanted = stale.Intersect(clip);
	if (wanted.IsEmpty())
		return;
	wanted.Exclude(covered.Intersect(clip));
	stale.Exclude(clip);
	if (stale.Rects().size() > kMaxStaleRects) {
		wanted.Include(stale);
		stale.MakeEmpty();
	}
	if (!wanted.IsEmpty())
		CurrentDisplay().CopyPresented(displayId, buffer, wanted);
}

void
BPrivate::WindowCanvas::Present()
{
	if (damage.IsEmpty() || displayId == kNoDisplayWindow)
		return;
	stale =
		CurrentDisplay().PresentByExchange(displayId, buffer, damage, stale);
	damage.MakeEmpty();
}

int32
BPrivate::ScaleOfCallingWindow()
{
	return sThreadWindowScale != 0 ? sThreadWindowScale : DisplayScale();
}

BWindow::BWindow(
	BRect frame, const char* title, window_type type, uint32 flags, uint32) :
	BLooper(title)
{
	Init(frame, title, LookOf(type), FeelOf(type), flags);
}

BWindow::BWindow(BRect frame, const char* title, window_look look,
	window_feel feel, uint32 flags, uint32) :
	BLooper(title)
{
	Init(frame, title, look, feel, flags);
}

BWindow::BWindow(BRect frame, int32 scale) :
	BLooper("bitmap")
{
	InitState(frame, "", B_NO_BORDER_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0);
	fCanvas->scale = scale;
	SizeBuffer();
}

void
BWindow::Init(BRect frame, const char* title, window_look look,
	window_feel feel, uint32 flags)
{
	InitState(frame, title, look, feel, flags);
	BPrivate::LooperList::Default().AddWindow(this, this);
	OpenOnDisplay();
	LoadFontsAhead();
	// Sized once the display is open: it sets the scale.
	SizeBuffer();
}

void
BWindow::InitState(BRect frame, const char* title, window_look look,
	window_feel feel, uint32 flags)
{
	fTitle = title != NULL ? title : "";
	fLook = look;
	fFeel = feel;
	fFlags = flags;
	fFrame = frame;
	fCanvas = std::make_unique<BPrivate::WindowCanvas>();
	fDisplayId = BPrivate::kNoDisplayWindow;
	fHideLevel = 1;
	fActive = false;
	fStarted = false;
	fFocus = NULL;
	fDefaultButton = NULL;
	fShortcuts = std::make_unique<BPrivate::ShortcutList>();
	fMouseHolder = NULL;
	fHolderInside = false;
	fLastMouseView = NULL;
	fUpdatePending = false;

	fTopView = new BView(Bounds(), "", B_FOLLOW_ALL, B_WILL_DRAW);
	ViewAccess::MakeTopView(fTopView);
	fTopView->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
	ViewAccess::AttachTo(fTopView, this);
	ViewAccess::CallAllAttached(fTopView);
}

void
BWindow::SizeBuffer()
{
	const BPrivate::PixelRect pixels = ContentPixels(fFrame, fCanvas->scale);
	fCanvas->buffer.Resize(pixels.Width(), pixels.Height());
}

void
BWindow::OpenOnDisplay()
{
	BPrivate::DisplayWindowSpec spec;
	spec.looper = this;
	spec.frame = fFrame;
	spec.title = fTitle;
	spec.resizable = (fFlags & B_NOT_RESIZABLE) == 0;
	spec.closable = (fFlags & B_NOT_CLOSABLE) == 0;
	spec.modal = fFeel == B_MODAL_APP_WINDOW_FEEL;
	fCanvas->scale = CurrentDisplay().ScaleToFit(fFrame);
	spec.scale = fCanvas->scale;
	fDisplayId = CurrentDisplay().OpenWindow(spec);
	fCanvas->displayId = fDisplayId;
}

BWindow::~BWindow()
{
	ViewAccess::DetachFrom(fTopView);
	delete fTopView;
	if (fDisplayId != BPrivate::kNoDisplayWindow)
		CurrentDisplay().CloseWindow(fDisplayId);
}

// #pragma mark - showing and quitting

void
BWindow::Show()
{
	Lock();
	if (--fHideLevel == 0)
		CurrentDisplay().ShowWindow(fDisplayId, true);
	// The thread starts at the first Show() even if the hide level is still above 0.
	if (!fStarted) {
		// fStarted is still false, so the request only sets fUpdatePending and posts no message;
		// the loop draws it once it runs.
		fTopView->Invalidate();
		fStarted = true;
		Run();
	}
	Unlock();
}

void
BWindow::Hide()
{
	Lock();
	if (++fHideLevel == 1)
		CurrentDisplay().ShowWindow(fDisplayId, false);
	Unlock();
}

bool
BWindow::IsHidden() const
{
	return fHideLevel > 0;
}

void
BWindow::Quit()
{
	BLooper::Quit();
}

bool
BWindow::QuitRequested()
{
	return true;
}

void
BWindow::MessageReceived(BMessage* message)
{
	BLooper::MessageReceived(message);
}

// Called when the display reports a move; MoveTo() does not call it itself.
void
BWindow::FrameMoved(BPoint)
{
}

// ResizeTo() calls this directly, on the caller's thread.
void
BWindow::FrameResized(float, float)
{
}

void
BWindow::WindowActivated(bool)
{
}

// #pragma mark - dispatching

void
BWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
		case B_MOUSE_DOWN:
		case B_MOUSE_UP:
		case B_MOUSE_MOVED:
		case B_MOUSE_WHEEL_CHANGED:
			DispatchMouse(message);
			break;
		case B_KEY_DOWN:
		case B_KEY_UP:
		case B_UNMAPPED_KEY_DOWN:
		case B_UNMAPPED_KEY_UP:
		case B_MODIFIERS_CHANGED:
			DispatchKey(message);
			break;
		case BPrivate::kMsgWindowMoved: {
			BPoint where;
			if (message->FindPoint("where", &where) == B_OK) {
				fFrame.OffsetTo(where);
				FrameMoved(where);
			}
			break;
		}
		case BPrivate::kMsgWindowActivated:
			message->FindBool("active", &fActive);
			WindowActivated(fActive);
			break;
		case BPrivate::kMsgWindowUpdate:
			break;
		case B_PASTE:
			if (fFocus != NULL)
				fFocus->MessageReceived(message);
			break;
		default:
			BLooper::DispatchMessage(message, handler);
	}
}

BView*
BWindow::TargetAt(BPoint where) const
{
	return ViewAccess::ViewAt(fTopView, where);
}

// Mouse messages go to the view under the pointer, or to the view holding
// the mouse (the one pressed, or that asked with SetMouseEventMask) until
// the last button goes up; "where" becomes that view's coordinates.
void
BWindow::DispatchMouse(BMessage* message)
{
	BPoint where;
	if (message->FindPoint("where", &where) != B_OK)
		return;
	if (message->what == B_MOUSE_MOVED) {
		DispatchMouseMoved(message, where);
		return;
	}
	// The wheel goes to the view under the pointer even while another view holds the mouse.
	BView* target =
		fMouseHolder != NULL && message->what != B_MOUSE_WHEEL_CHANGED
		? fMouseHolder
		: TargetAt(where);
	if (target == NULL)
		return;
	// With the pointer at (50, 40) and the view at (10, 30) in the window, local is (40, 10).
	const BPoint local = where - ViewAccess::OffsetInWindow(target);
	message->ReplacePoint("where", local);
	int32 buttons = 0;
	message->FindInt32("buttons", &buttons);
	switch (message->what) {
		case B_MOUSE_DOWN:
			// Set before the hook runs: if MouseDown() removes the view, ViewRemoved() clears the
			// holder, and an assignment afterwards would bring the stale pointer back.
			fMouseHolder = target;
			fHolderInside = true;
			target->MouseDown(local);
			break;
		case B_MOUSE_UP:
			// These are the buttons still down, so releasing one of two keeps the holder. The
			// local target still gets this MouseUp() after the field is cleared.
			if (buttons == 0)
				fMouseHolder = NULL;
			target->MouseUp(local);
			break;
		default:
			target->MessageReceived(message);
	}
}

void
BWindow::DispatchMouseMoved(BMessage* message, BPoint where)
{
	if (fMouseHolder != NULL) {
		BView* holder = fMouseHolder;
		const BPoint local = where - ViewAccess::OffsetInWindow(holder);
		const bool inside = holder->Bounds().Contains(local);
		// A holder hears of moves outside it too. If it was inside and the pointer leaves, it gets
		// B_EXITED_VIEW once, then B_OUTSIDE_VIEW until the pointer returns with B_ENTERED_VIEW.
		const uint32 transit = inside
			? (fHolderInside ? B_INSIDE_VIEW : B_ENTERED_VIEW)
			: (fHolderInside ? B_EXITED_VIEW : B_OUTSIDE_VIEW);
		fHolderInside = inside;
		message->ReplacePoint("where", local);
		holder->MouseMoved(local, transit, NULL);
		// fLastMouseView is left alone while the mouse is held, so the first move after the
		// release is compared with the view recorded before.
		return;
	}
	BView* hit = TargetAt(where);
	if (fLastMouseView != NULL && fLastMouseView != hit) {
		BView* left = fLastMouseView;
		// Forgotten before the call, because the hook may remove the view.
		fLastMouseView = NULL;
		left->MouseMoved(
			where - ViewAccess::OffsetInWindow(left), B_EXITED_VIEW, NULL);
	}
	if (hit == NULL)
		return;
	// By now fLastMouseView is either null or hit itself, so a difference means the pointer has
	// just come in.
	const bool entered = hit != fLastMouseView;
	fLastMouseView = hit;
	const BPoint local = where - ViewAccess::OffsetInWindow(hit);
	message->ReplacePoint("where", local);
	hit->MouseMoved(local, entered ? B_ENTERED_VIEW : B_INSIDE_VIEW, NULL);
}

// No view takes the keyboard unless one was made focus (or the window has
// a default button or shortcuts): key messages go to MessageReceived.
void
BWindow::DispatchKey(BMessage* message)
{
	const char* bytes = NULL;
	if (message->what != B_KEY_DOWN
		|| message->FindString("bytes", &bytes) != B_OK) {
		MessageReceived(message);
		return;
	}
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	// Shortcuts come first, so a key bound to one reaches neither the default button nor the focus
	// view.
	if (BMessage* shortcut = fShortcuts->Find(bytes, (uint32)modifiers)) {
		PostMessage(shortcut);
		return;
	}
	// The length passed is in bytes: a character of two UTF-8 bytes gives 2.
	if (BView* target = KeyTarget(bytes))
		target->KeyDown(bytes, (int32)strlen(bytes));
	else
		MessageReceived(message);
}

BView*
BWindow::KeyTarget(const char* bytes) const
{
	const bool enter = bytes[0] == B_ENTER && bytes[1] == '\0';
	// A focused button or text field takes Enter itself.
	if (enter && fDefaultButton != NULL
		&& dynamic_cast<BButton*>(fFocus) == NULL
		&& dynamic_cast<BTextControl*>(fFocus) == NULL)
		return fDefaultButton;
	return fFocus;
}

void
BWindow::RequestPaste()
{
	if (fDisplayId != BPrivate::kNoDisplayWindow)
		CurrentDisplay().RequestPaste(fDisplayId);
}

void
BWindow::SetDefaultButton(BButton* button)
{
	if (button == fDefaultButton)
		return;
	BButton* old = fDefaultButton;
	// Stored before either button is told, so a MakeDefault() that calls back here with the new
	// button returns at the test above.
	fDefaultButton = button;
	if (old != NULL)
		old->MakeDefault(false);
	if (button != NULL)
		button->MakeDefault(true);
}

BButton*
BWindow::DefaultButton() const
{
	return fDefaultButton;
}

void
BWindow::AddShortcut(uint32 key, uint32 modifiers, BMessage* message)
{
	fShortcuts->Add(key, modifiers, message);
}

// #pragma mark - for views

BPrivate::WindowCanvas&
BWindow::Canvas()
{
	return *fCanvas;
}

void
BWindow::SetFocusView(BView* view)
{
	fFocus = view;
}

void
BWindow::SetMouseHolder(BView* view)
{
	fMouseHolder = view;
}

void
BWindow::GetMouseInWindow(BPoint* where, uint32* buttons) const
{
	CurrentDisplay().Router().GetMouse(fDisplayId, where, buttons);
}

void
BWindow::ViewRemoved(BView* view)
{
	// One view can fill several of these roles, so each is tested. Only this view is compared, not
	// its children: each view of a removed subtree needs its own call.
	if (fMouseHolder == view)
		fMouseHolder = NULL;
	if (fLastMouseView == view)
		fLastMouseView = NULL;
	if (fFocus == view)
		fFocus = NULL;
	if (fDefaultButton == view)
		fDefaultButton = NULL;
}

// #pragma mark - drawing

void
BWindow::LoopStep()
{
	sThreadWindowScale = fCanvas->scale;
	DrawPending();
	Present();
}

void
BWindow::UpdateRequested()
{
	// Only the first request since the last drawing posts: three invalidations from another thread
	// wake the loop once.
	const bool wasPending = fUpdatePending;
	fUpdatePending = true;
	// From another thread (holding the lock) nothing else would wake the
	// loop to draw it.
	if (!wasPending && fStarted && !OnOwnThread())
		PostMessage(BPrivate::kMsgWindowUpdate);
}

bool
BWindow::OnOwnThread() const
{
	return Thread() == (thread_id)gettid();
}

void
BWindow::DrawPending()
{
	if (!fUpdatePending)
		return;
	// Cleared before drawing, so that a view invalidating itself while it draws sets it again for
	// the next step.
	fUpdatePending = false;
	BPrivate::PixelRegion pending;
	ViewAccess::DrawTree(fTopView, pending);
}

void
BWindow::Present() const
{
	fCanvas->Present();
}

// On the window's thread a message is being handled, and the loop presents
// when it is done: the steps of one drawing (a page cleared, ruled and
// filled) reach the screen as one picture, copied once, and none shows a
// half-drawn page.
void
BWindow::Sync() const
{
	if (!OnOwnThread())
		Present();
}

void
BWindow::Flush() const
{
	if (!OnOwnThread())
		Present();
}

void
BWindow::UpdateIfNeeded()
{
	LoopStep();
}

// #pragma mark - views

void
BWindow::AddChild(BView* child, BView* before)
{
	fTopView->AddChild(child, before);
}

bool
BWindow::RemoveChild(BView* child)
{
	return fTopView->RemoveChild(child);
}

int32
BWindow::CountChildren() const
{
	return fTopView->CountChildren();
}

BView*
BWindow::ChildAt(int32 index) const
{
	return fTopView->ChildAt(index);
}

BView*
BWindow::FindView(const char* name) const
{
	return fTopView->FindView(name);
}

BView*
BWindow::FindView(BPoint point) const
{
	BView* view = TargetAt(point);
	// The top view is the window's own, so a point on bare background finds NULL.
	return view != fTopView ? view : NULL;
}

BView*
BWindow::CurrentFocus() const
{
	return fFocus;
}

// #pragma mark - frame and state

const char*
BWindow::Title() const
{
	// The pointer holds only until the next SetTitle() or the window's end.
	return fTitle.c_str();
}

void
BWindow::SetTitle(const char* title)
{
	fTitle = title != NULL ? title : "";
	// The looper's name follows the title, as it did at construction.
	SetName(fTitle.c_str());
	CurrentDisplay().SetTitle(fDisplayId, fTitle.c_str());
}

BRect
BWindow::Frame() const
{
	return fFrame;
}

BRect
BWindow::Bounds() const
{
	return fFrame.OffsetToCopy(0, 0);
}

void
BWindow::MoveTo(BPoint where)
{
	fFrame.OffsetTo(where);
	CurrentDisplay().MoveWindow(fDisplayId, fFrame);
}

void
BWindow::MoveTo(float x, float y)
{
	MoveTo(BPoint(x, y));
}

void
BWindow::MoveBy(float dx, float dy)
{
	MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void
BWindow::ResizeTo(float width, float height)
{
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	SizeBuffer();
	fCanvas->damage = BPrivate::PixelRegion(fCanvas->buffer.Bounds());
	fCanvas->stale.MakeEmpty();
	fTopView->ResizeTo(width, height);
	fTopView->Invalidate();
	CurrentDisplay().MoveWindow(fDisplayId, fFrame);
	FrameResized(width, height);
}

void
BWindow::ResizeBy(float dx, float dy)
{
	ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

window_look
BWindow::Look() const
{
	return fLook;
}

window_feel
BWindow::Feel() const
{
	return fFeel;
}

uint32
BWindow::Flags() const
{
	return fFlags;
}

bool
BWindow::IsModal() const
{
	return fFeel == B_MODAL_APP_WINDOW_FEEL
		|| fFeel == B_MODAL_SUBSET_WINDOW_FEEL
		|| fFeel == B_MODAL_ALL_WINDOW_FEEL;
}

bool
BWindow::IsActive() const
{
	return fActive;
}

void
BWindow::Activate(bool active)
{
	// fActive is not touched: IsActive() changes when the display's kMsgWindowActivated is
	// dispatched. Activate(false) does nothing.
	if (active)
		CurrentDisplay().ActivateWindow(fDisplayId);
}
