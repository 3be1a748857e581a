// BWindow: a window with its own thread (from the first Show()), its view
// tree and its framebuffer. Frame() is the content area in screen
// coordinates. Messages are dispatched with the window locked; after each
// one the views that need it are drawn and the changed area is presented.
#ifndef _WINDOW_H
#define _WINDOW_H

#include <Looper.h>
#include <Rect.h>

#include <memory>
#include <string>

class BBitmap;
class BButton;
class BView;
namespace BPrivate {
class ShortcutList;
struct WindowCanvas;
class WindowAccess;
} // namespace BPrivate

enum window_type {
	B_UNTYPED_WINDOW = 0,
	B_TITLED_WINDOW = 1,
	B_MODAL_WINDOW = 3,
	B_DOCUMENT_WINDOW = 11,
	B_BORDERED_WINDOW = 20,
	B_FLOATING_WINDOW = 21
};

enum window_look {
	B_BORDERED_WINDOW_LOOK = 20,
	B_NO_BORDER_WINDOW_LOOK = 19,
	B_TITLED_WINDOW_LOOK = 1,
	B_DOCUMENT_WINDOW_LOOK = 11,
	B_MODAL_WINDOW_LOOK = 3,
	B_FLOATING_WINDOW_LOOK = 7
};

enum window_feel {
	B_NORMAL_WINDOW_FEEL = 0,
	B_MODAL_SUBSET_WINDOW_FEEL = 2,
	B_MODAL_APP_WINDOW_FEEL = 1,
	B_MODAL_ALL_WINDOW_FEEL = 3,
	B_FLOATING_SUBSET_WINDOW_FEEL = 5,
	B_FLOATING_APP_WINDOW_FEEL = 4,
	B_FLOATING_ALL_WINDOW_FEEL = 6
};

// Window flags.
enum {
	B_NOT_MOVABLE = 0x00000001,
	B_NOT_CLOSABLE = 0x00000020,
	B_NOT_ZOOMABLE = 0x00000040,
	B_NOT_MINIMIZABLE = 0x00004000,
	B_NOT_RESIZABLE = 0x00000002,
	B_NOT_H_RESIZABLE = 0x00000008,
	B_NOT_V_RESIZABLE = 0x00000004,
	B_AVOID_FRONT = 0x00000080,
	B_AVOID_FOCUS = 0x00002000,
	B_WILL_ACCEPT_FIRST_CLICK = 0x00000010,
	B_OUTLINE_RESIZE = 0x00001000,
	B_NO_WORKSPACE_ACTIVATION = 0x00000100,
	B_NOT_ANCHORED_ON_ACTIVATE = 0x00020000,
	B_ASYNCHRONOUS_CONTROLS = 0x00080000,
	B_QUIT_ON_WINDOW_CLOSE = 0x00100000
};

enum { B_CURRENT_WORKSPACE = 0, B_ALL_WORKSPACES = 0xffffffff };

class BWindow : public BLooper {
public:
	BWindow(BRect frame, const char* title, window_type type, uint32 flags,
		uint32 workspace = B_CURRENT_WORKSPACE);
	BWindow(BRect frame, const char* title, window_look look, window_feel feel,
		uint32 flags, uint32 workspace = B_CURRENT_WORKSPACE);
	// Deletes its views.
	virtual ~BWindow();

	// The first Show() starts the window's thread.
	virtual void Show();
	virtual void Hide();
	bool IsHidden() const;
	// Ends the loop and deletes the window on its own thread; from another
	// thread, Lock() first.
	void Quit() override;
	bool QuitRequested() override;
	void MessageReceived(BMessage* message) override;
	// Routes the layer's mouse messages to the views; a key-down to a
	// shortcut, Enter to the default button (unless a button has the focus:
	// it takes Enter itself), other keys to the focus view; key messages no
	// view takes to MessageReceived; B_QUIT_REQUESTED to QuitRequested.
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	virtual void FrameMoved(BPoint newPosition);
	virtual void FrameResized(float width, float height);
	virtual void WindowActivated(bool active);

	void AddChild(BView* child, BView* before = NULL);
	bool RemoveChild(BView* child);
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	// Searches the whole view tree.
	BView* FindView(const char* name) const;
	// The deepest visible view under a point in window coordinates.
	BView* FindView(BPoint point) const;

	const char* Title() const;
	void SetTitle(const char* title);
	BRect Frame() const;
	// (0, 0, width, height).
	BRect Bounds() const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);

	window_look Look() const;
	window_feel Feel() const;
	uint32 Flags() const;
	bool IsModal() const;
	bool IsActive() const;
	void Activate(bool active = true);

	// Present what was drawn so far; on the window's own thread, within a
	// message, the loop presents it all once the message is done.
	void Sync() const;
	void Flush() const;
	// Draws the views that need it now, and presents.
	void UpdateIfNeeded();
	BView* CurrentFocus() const;

	// The button that Enter presses, drawn with the default look; NULL for
	// none.
	void SetDefaultButton(BButton* button);
	BButton* DefaultButton() const;
	// The key-down of `key` with `modifiers` posts a copy of `message` to
	// the window instead of reaching a view (ShortcutList.h has the rules);
	// the window takes ownership of `message`.
	void AddShortcut(uint32 key, uint32 modifiers, BMessage* message);

protected:
	void LoopStep() override;

private:
	// Views call the operations below marked for them through
	// WindowAccess (WindowPrivate.h), which forwards nothing else.
	friend class BPrivate::WindowAccess;
	friend class BBitmap;

	// A bitmap's window: drawn at `scale`, never on the display nor among
	// the application's windows.
	BWindow(BRect frame, int32 scale);
	void Init(BRect frame, const char* title, window_look look,
		window_feel feel, uint32 flags);
	// The state and the top view, on the display or not.
	void InitState(BRect frame, const char* title, window_look look,
		window_feel feel, uint32 flags);
	void SizeBuffer();
	void OpenOnDisplay();
	void DrawPending();
	void Present() const;
	void DispatchMouse(BMessage* message);
	void DispatchMouseMoved(BMessage* message, BPoint where);
	void DispatchKey(BMessage* message);
	BView* KeyTarget(const char* bytes) const;
	BView* TargetAt(BPoint where) const;
	bool OnOwnThread() const;

	// For views.
	BPrivate::WindowCanvas& Canvas();
	// A view has invalidated part of itself.
	void UpdateRequested();
	void RequestPaste();
	void SetFocusView(BView* view);
	void SetMouseHolder(BView* view);
	// The pointer in window coordinates, as the display last reported it.
	void GetMouseInWindow(BPoint* where, uint32* buttons) const;
	// Forgets a view leaving the window.
	void ViewRemoved(BView* view);

	std::string fTitle;
	window_look fLook;
	window_feel fFeel;
	uint32 fFlags;
	BRect fFrame;
	BView* fTopView;
	std::unique_ptr<BPrivate::WindowCanvas> fCanvas;
	int32 fDisplayId;
	int32 fHideLevel;
	bool fActive;
	bool fStarted;
	BView* fFocus;
	BButton* fDefaultButton;
	std::unique_ptr<BPrivate::ShortcutList> fShortcuts;
	BView* fMouseHolder;
	bool fHolderInside;
	BView* fLastMouseView;
	// Some view has an update region to draw.
	bool fUpdatePending;
};

#endif
