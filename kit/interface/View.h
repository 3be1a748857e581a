// BView: a rectangle of a window that draws itself and takes the mouse.
// Frames are in the parent's coordinates; drawing state (pen, colours, font,
// drawing mode) is per view. Drawing outside Draw() (from a message handler)
// goes straight into the window's framebuffer, clipped to the view; what
// changed is presented after the message is dispatched, or at Sync()/Flush().
#ifndef _VIEW_H
#define _VIEW_H

#include <Font.h>
#include <GraphicsDefs.h>
#include <Handler.h>
#include <InterfaceDefs.h>
#include <Rect.h>

#include "PixelRegion.h"

#include <vector>

class BBitmap;
class BMessage;
class BWindow;
namespace BPrivate {
class Painter;
class ViewAccess;
} // namespace BPrivate

// View flags.
enum {
	B_FULL_UPDATE_ON_RESIZE = 0x80000000,
	B_WILL_DRAW = 0x20000000,
	B_PULSE_NEEDED = 0x10000000,
	B_NAVIGABLE_JUMP = 0x08000000,
	B_FRAME_EVENTS = 0x04000000,
	B_NAVIGABLE = 0x02000000
};

// Resizing modes: how a view follows its parent's size.
enum {
	B_FOLLOW_NONE = 0,
	B_FOLLOW_LEFT = 0x0202,
	B_FOLLOW_RIGHT = 0x0404,
	B_FOLLOW_LEFT_RIGHT = 0x0204,
	B_FOLLOW_H_CENTER = 0x0505,
	B_FOLLOW_TOP = 0x1010,
	B_FOLLOW_BOTTOM = 0x3030,
	B_FOLLOW_TOP_BOTTOM = 0x1030,
	B_FOLLOW_V_CENTER = 0x5050,
	B_FOLLOW_ALL_SIDES = 0x1234,
	B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES
};

// SetMouseEventMask.
enum { B_POINTER_EVENTS = 1, B_KEYBOARD_EVENTS = 2 };

class BView : public BHandler {
public:
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	// Deletes its children.
	virtual ~BView();

	// Called when the view joins a window: the parent first, then its
	// children; AllAttached once the whole subtree is attached, children
	// first.
	virtual void AttachedToWindow();
	virtual void AllAttached();
	virtual void DetachedFromWindow();
	// Called with the update area filled with the view colour and the clip
	// set to it; parents draw before children.
	virtual void Draw(BRect updateRect);
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(
		BPoint where, uint32 transit, const BMessage* dragMessage);
	// Only for a view made focus (or the default button); the default moves
	// the focus on Tab and back on Shift+Tab (KeyboardNavigation.h) and
	// hands every other key on to the next handler (the window).
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void FrameResized(float width, float height);
	void MessageReceived(BMessage* message) override;

	void AddChild(BView* child, BView* before = NULL);
	bool RemoveChild(BView* child);
	bool RemoveSelf();
	int32 CountChildren() const;
	BView* ChildAt(int32 index) const;
	BView* Parent() const;
	// Searches the descendants (not the view itself), depth first.
	BView* FindView(const char* name) const;
	BWindow* Window() const;
	const char* Name() const;

	// (0, 0, width, height) moved by the scroll offset.
	BRect Bounds() const;
	BRect Frame() const;
	uint32 Flags() const;
	void SetFlags(uint32 flags);
	uint32 ResizingMode() const;

	void MoveTo(BPoint where);
	void MoveTo(float x, float y);
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);
	void ScrollTo(BPoint where);
	void ScrollTo(float x, float y);
	void ScrollBy(float dx, float dy);

	void ConvertToScreen(BPoint* point) const;
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertFromScreen(BPoint* point) const;
	BPoint ConvertFromScreen(BPoint point) const;
	BRect ConvertToScreen(BRect rect) const;
	BRect ConvertFromScreen(BRect rect) const;
	BPoint ConvertToParent(BPoint point) const;
	BPoint ConvertFromParent(BPoint point) const;
	BRect ConvertToParent(BRect rect) const;
	BRect ConvertFromParent(BRect rect) const;

	void SetViewColor(rgb_color color);
	void SetViewColor(uchar r, uchar g, uchar b, uchar a = 255);
	rgb_color ViewColor() const;
	void SetHighColor(rgb_color color);
	void SetHighColor(uchar r, uchar g, uchar b, uchar a = 255);
	rgb_color HighColor() const;
	void SetLowColor(rgb_color color);
	void SetLowColor(uchar r, uchar g, uchar b, uchar a = 255);
	rgb_color LowColor() const;
	void SetDrawingMode(drawing_mode mode);
	drawing_mode DrawingMode() const;
	void SetPenSize(float size);
	float PenSize() const;
	void MovePenTo(BPoint where);
	void MovePenTo(float x, float y);
	void MovePenBy(float dx, float dy);
	BPoint PenLocation() const;

	// Lines end on both end points; the pen moves to the end.
	void StrokeLine(BPoint end, pattern p = B_SOLID_HIGH);
	void StrokeLine(BPoint start, BPoint end, pattern p = B_SOLID_HIGH);
	void StrokeRect(BRect rect, pattern p = B_SOLID_HIGH);
	void FillRect(BRect rect, pattern p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, pattern p = B_SOLID_HIGH);
	void FillEllipse(BRect rect, pattern p = B_SOLID_HIGH);
	void FillTriangle(BPoint a, BPoint b, BPoint c, pattern p = B_SOLID_HIGH);
	void StrokeTriangle(BPoint a, BPoint b, BPoint c, pattern p = B_SOLID_HIGH);
	// Text at the pen (its baseline), which then moves past the text.
	void DrawString(const char* text);
	void DrawString(const char* text, BPoint where);
	void DrawString(const char* text, int32 length);
	void DrawString(const char* text, int32 length, BPoint where);
	void DrawChar(char c);
	// The bitmap's picture with its top left corner at `where`, as it is
	// (B_OP_COPY).
	void DrawBitmap(const BBitmap* bitmap, BPoint where);

	// Saves the drawing state (colours, drawing mode, pen, font and the
	// clip that ClipToRect narrows) and brings the last saved one back.
	void PushState();
	void PopState();
	// Drawing is clipped to `rect` (view coordinates) too, until PopState.
	void ClipToRect(BRect rect);

	void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	void GetFont(BFont* font) const;
	void SetFontSize(float size);
	void GetFontHeight(font_height* height) const;
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;

	// Has the view (or a part, in its coordinates) redrawn after the
	// current message, and what lies over it there (its children, later
	// siblings); the views beneath keep what they drew.
	void Invalidate();
	void Invalidate(BRect rect);
	// Present what was drawn so far.
	void Sync() const;
	void Flush() const;

	// B_POINTER_EVENTS: this view gets every mouse message until the last
	// button goes up.
	void SetMouseEventMask(uint32 mask, uint32 options = 0);
	// The pointer in view coordinates and the buttons held, as the display
	// last reported them.
	void GetMouse(BPoint* location, uint32* buttons, bool checkHistory = true);

	bool IsHidden() const;
	void Hide();
	void Show();
	// Keyboard focus; no view has it unless made focus. The view that loses
	// it is told with MakeFocus(false), so a view that shows its focus
	// overrides this and redraws.
	virtual void MakeFocus(bool focus = true);
	bool IsFocus() const;

private:
	// The window calls the operations below marked for it through
	// ViewAccess (WindowPrivate.h), which forwards nothing else.
	friend class BPrivate::ViewAccess;

	BRect VisibleRectInWindow() const;
	void ParentResized(float dx, float dy);
	// `covered`: what the operation paints over whole (view coordinates).
	template <typename Operation>
	void Paint(Operation operation, BRect covered = BRect());

	// For the window. Its top view is the root of the tree and nobody's
	// Parent().
	void MakeTopView();
	void AttachTo(BWindow* window);
	void CallAllAttached();
	void DetachFrom();
	BView* ViewAt(BPoint where);
	BPoint OffsetInWindow() const;
	void DrawTree(BPrivate::PixelRegion& pending);
	void DrawUpdate(const BPrivate::PixelRegion& pending);

	BRect fFrame;
	BPoint fScroll;
	uint32 fResizingMode;
	uint32 fFlags;
	BView* fParent;
	BWindow* fWindow;
	bool fAttached;
	bool fAllAttachedPending;
	bool fIsTopView;
	std::vector<BView*> fChildren;
	// What was invalidated in this view since it was last drawn (window
	// pixels).
	BPrivate::PixelRegion fUpdate;

	rgb_color fViewColor;
	rgb_color fHighColor;
	rgb_color fLowColor;
	drawing_mode fDrawingMode;
	float fPenSize;
	BPoint fPenLocation;
	BFont fFont;
	// What ClipToRect left, when fClipped.
	BRect fClip;
	bool fClipped;
	struct DrawingState {
		rgb_color high;
		rgb_color low;
		drawing_mode mode;
		float penSize;
		BPoint penLocation;
		BFont font;
		BRect clip;
		bool clipped;
	};
	std::vector<DrawingState> fStates;
	bool fHidden;
};

#endif
