/*
 * Keeps a tree of rectangles inside a window and turns their geometry, drawing and invalidation
 * into pixels of the window's canvas. Positions are stored relative to the parent, so window
 * coordinates are worked out on demand by walking up the tree. Drawing calls funnel through Paint,
 * which clips, paints and records damage. Invalidate merely collects pixels in fUpdate and
 * notifies the window, whose loop later runs DrawTree and DrawUpdate to repaint them. Attaching
 * sets the window pointer through a whole subtree; without it, drawing and invalidating do
 * nothing.
 */
#include <View.h>

#include <Bitmap.h>
#include <Message.h>
#include <Window.h>

#include "KeyboardNavigation.h"
#include "Painter.h"
#include "WindowPrivate.h"

#include <algorithm>
#include <cstring>

using BPrivate::Painter;
using BPrivate::PixelRect;
using BPrivate::PixelRegion;
using BPrivate::ToPixelRect;
using BPrivate::WindowAccess;

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags) :
	BHandler(name),
	fFrame(frame),
	fScroll(0, 0),
	fResizingMode(resizingMode),
	fFlags(flags),
	fParent(NULL),
	fWindow(NULL),
	fAttached(false),
	fAllAttachedPending(false),
	fIsTopView(false),
	fViewColor(make_color(255, 255, 255)),
	fHighColor(make_color(0, 0, 0)),
	fLowColor(make_color(255, 255, 255)),
	fDrawingMode(B_OP_COPY),
	fPenSize(1),
	fPenLocation(0, 0),
	fFont(be_plain_font),
	fClipped(false),
	fHidden(false)
{
}

BView::~BView()
{
	// RemoveChild also detaches the subtree when there is a window. By now the subclass part of
	// this object is gone, so for this view BView's own empty DetachedFromWindow runs, while its
	// children still get their overrides. A subclass that relies on the hook has to be removed
	// from its parent before it is deleted.
	if (fParent != NULL)
		fParent->RemoveChild(this);
	// One at a time, so that a child that deletes a sibling it owns (a menu
	// bar its open menu) takes that one out of the list first.
	while (!fChildren.empty()) {
		BView* child = fChildren.back();
		fChildren.pop_back();
		// With the parent cleared, the child's destructor does not call RemoveChild on this
		// half-destroyed view.
		child->fParent = NULL;
		delete child;
	}
}

// #pragma mark - hooks

void
BView::AttachedToWindow()
{
}

void
BView::AllAttached()
{
}

void
BView::DetachedFromWindow()
{
}

void
BView::Draw(BRect)
{
}

void
BView::MouseDown(BPoint)
{
}

void
BView::MouseUp(BPoint)
{
}

void
BView::MouseMoved(BPoint, uint32, const BMessage*)
{
}

void
BView::KeyDown(const char* bytes, int32 numBytes)
{
	// The modifiers come from the message being dispatched, so a call made outside message
	// handling has no effect.
	BMessage* message = fWindow != NULL ? fWindow->CurrentMessage() : NULL;
	if (message == NULL)
		return;
	int32 modifiers = 0;
	message->FindInt32("modifiers", &modifiers);
	// Shift is left out of the mask because it selects the direction. With Command, Control or
	// Option held, Tab is passed on like another key.
	const bool plainTab = numBytes == 1 && bytes[0] == B_TAB
		&& (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0;
	if (plainTab) {
		const bool forward = (modifiers & B_SHIFT_KEY) == 0;
		if (BView* next = BPrivate::NextNavigableView(fWindow, this, forward))
			next->MakeFocus();
		// Tab ends here even when there was no view to move to.
		return;
	}
	if (NextHandler() != NULL)
		NextHandler()->MessageReceived(message);
}

void
BView::FrameResized(float, float)
{
}

void
BView::MessageReceived(BMessage* message)
{
	BHandler::MessageReceived(message);
}

// #pragma mark - the tree

void
BView::AddChild(BView* child, BView* before)
{
	// A child that already has a parent is refused, so moving a view takes a RemoveChild first.
	if (child == NULL || child->fParent != NULL || child == this)
		return;
	// A NULL `before`, or one that is not a child of this view, gives end(), so the child is
	// appended: drawn last and hit first.
	auto position = std::find(fChildren.begin(), fChildren.end(), before);
	fChildren.insert(position, child);
	child->fParent = this;
	if (fWindow != NULL) {
		// The child is already linked into the tree, so its hooks can reach its parent. Invalidate
		// comes last because it does nothing until the window is set.
		child->AttachTo(fWindow);
		child->CallAllAttached();
		child->Invalidate();
	}
}

bool
BView::RemoveChild(BView* child)
{
	if (child == NULL || child->fParent != this)
		return false;
	if (fWindow != NULL) {
		// The area is marked in this view, since the child will not be there to repaint it. The
		// child is unlinked only after DetachFrom, so its hook still sees its parent. Nothing is
		// deleted: the caller owns the child afterwards.
		Invalidate(child->Frame());
		child->DetachFrom();
	}
	std::erase(fChildren, child);
	child->fParent = NULL;
	return true;
}

bool
BView::RemoveSelf()
{
	return fParent != NULL && fParent->RemoveChild(this);
}

int32
BView::CountChildren() const
{
	return (int32)fChildren.size();
}

BView*
BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return NULL;
	return fChildren[index];
}

BView*
BView::Parent() const
{
	// A view added directly to the window has the top view as fParent but reports no parent here;
	// walks that need the whole chain use fParent.
	return fParent != NULL && !fParent->fIsTopView ? fParent : NULL;
}

BView*
BView::FindView(const char* name) const
{
	if (name == NULL)
		return NULL;
	for (BView* child : fChildren) {
		// A child is compared before its own descendants, and those before the next sibling; the
		// first match wins when names repeat.
		if (strcmp(child->Name(), name) == 0)
			return child;
		if (BView* found = child->FindView(name))
			return found;
	}
	return NULL;
}

BWindow*
BView::Window() const
{
	return fWindow;
}

const char*
BView::Name() const
{
	return BHandler::Name();
}

// Attaches the view, then those of its children that its AttachedToWindow
// did not already attach through AddChild.
void
BView::AttachTo(BWindow* window)
{
	fWindow = window;
	window->AddHandler(this);
	SetNextHandler(window);
	fAttached = true;
	fAllAttachedPending = true;
	// fWindow is already set, so children added by this hook are attached at once by AddChild. The
	// loop below skips them, which keeps their own hook from running twice.
	AttachedToWindow();
	// Indexed because a child's hook may add siblings here, which could reallocate the vector
	// under an iterator.
	for (size_t i = 0; i < fChildren.size(); i++) {
		if (!fChildren[i]->fAttached)
			fChildren[i]->AttachTo(window);
	}
}

void
BView::CallAllAttached()
{
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->CallAllAttached();
	// Gives one AllAttached per attachment: views added from an AttachedToWindow hook have already
	// had theirs through their own AddChild when the outer call arrives.
	if (fAllAttachedPending) {
		fAllAttachedPending = false;
		AllAttached();
	}
}

void
BView::DetachFrom()
{
	// Runs parent before children, while fWindow is still set.
	DetachedFromWindow();
	for (BView* child : fChildren)
		child->DetachFrom();
	// Makes the window forget this view as focus, mouse holder, last view under the pointer and
	// default button; otherwise it would keep pointers to a view that may be deleted next.
	WindowAccess::ViewRemoved(fWindow, this);
	fWindow->RemoveHandler(this);
	SetNextHandler(NULL);
	fWindow = NULL;
	fAttached = false;
}

// The deepest shown view under `where` (in this view's parent's
// coordinates, or the window's for the top view).
BView*
BView::ViewAt(BPoint where)
{
	// A hidden view takes its subtree out of the search, and a child is not hit where it sticks
	// out of its parent.
	if (fHidden || !fFrame.Contains(where))
		return NULL;
	// With the frame at (10, 20) and a scroll of (0, 5), the point (15, 30) becomes (5, 15).
	const BPoint local = ConvertFromParent(where);
	// Backwards, because later siblings are drawn over earlier ones.
	for (auto it = fChildren.rbegin(); it != fChildren.rend(); ++it) {
		if (BView* found = (*it)->ViewAt(local))
			return found;
	}
	return this;
}

void
BView::MakeTopView()
{
	fIsTopView = true;
}

// #pragma mark - geometry

BRect
BView::Bounds() const
{
	return fFrame.OffsetToCopy(fScroll);
}

BRect
BView::Frame() const
{
	return fFrame;
}

uint32
BView::Flags() const
{
	return fFlags;
}

void
BView::SetFlags(uint32 flags)
{
	fFlags = flags;
}

uint32
BView::ResizingMode() const
{
	return fResizingMode;
}

// Where this view's coordinate origin lies in the window.
BPoint
BView::OffsetInWindow() const
{
	// Content moves against the scroll offset, hence the minus. A view at (10, 10) in a parent at
	// (50, 20) scrolled by (0, 30) has its origin at (60, 0), if the top view adds nothing.
	BPoint offset = fFrame.LeftTop() - fScroll;
	for (const BView* parent = fParent; parent != NULL;
		 parent = parent->fParent)
		offset += parent->fFrame.LeftTop() - parent->fScroll;
	return offset;
}

// The part of the window this view may draw on: its frame cut by its
// ancestors'; invalid when it or an ancestor is hidden.
BRect
BView::VisibleRectInWindow() const
{
	if (fWindow == NULL)
		return BRect();
	// Bounds contains the scroll and the offset subtracts it, so this is the frame in window
	// coordinates.
	BRect visible =
		Bounds().OffsetByCopy(OffsetInWindow().x, OffsetInWindow().y);
	for (const BView* view = this; view != NULL; view = view->fParent) {
		if (view->fHidden)
			return BRect();
		if (view != this) {
			const BPoint offset = view->OffsetInWindow();
			visible = visible & view->Bounds().OffsetByCopy(offset.x, offset.y);
		}
	}
	return visible;
}

void
BView::MoveTo(BPoint where)
{
	MoveTo(where.x, where.y);
}

void
BView::MoveTo(float x, float y)
{
	// The old place has to be marked before the frame changes, and in the parent, which shows
	// through once the view has left it.
	if (fParent != NULL)
		fParent->Invalidate(fFrame);
	fFrame.OffsetTo(x, y);
	Invalidate();
}

void
BView::MoveBy(float dx, float dy)
{
	MoveTo(fFrame.left + dx, fFrame.top + dy);
}

void
BView::ResizeTo(float width, float height)
{
	ResizeBy(width - fFrame.Width(), height - fFrame.Height());
}

void
BView::ResizeBy(float dx, float dy)
{
	if (dx == 0 && dy == 0)
		return;
	if (fParent != NULL)
		fParent->Invalidate(fFrame);
	fFrame.right += dx;
	fFrame.bottom += dy;
	// Children are laid out before FrameResized, so the hook finds them in their new places.
	for (BView* child : fChildren)
		child->ParentResized(dx, dy);
	if (fFlags & B_FRAME_EVENTS)
		FrameResized(fFrame.Width(), fFrame.Height());
	Invalidate();
}

namespace {

// How far an edge moves when the parent grows by (dx, dy), from its
// four-bit rule in the resizing mode; `axis` is the growth along the edge's
// own axis, for an edge that keeps to the centre.
float
EdgeShift(uint32 rule, float dx, float dy, float axis)
{
	switch (rule) {
		case 3:
			return dy; // follows the bottom
		case 4:
			return dx; // follows the right
		// Both edges of a centred view shift by the same half, which keeps its size: a growth of
		// 20 moves it by 10.
		case 5:
			return axis / 2; // follows the centre
		default:
			return 0; // follows the top or left
	}
}

} // namespace

void
BView::ParentResized(float dx, float dy)
{
	const uint32 mode = fResizingMode;
	BRect frame = fFrame;
	// One hex digit per edge. When the parent grows by (20, 10), 0x1234 keeps top and left, moves
	// the bottom by 10 and the right by 20, so the view stretches. B_FOLLOW_RIGHT | B_FOLLOW_TOP
	// is 0x1414: left and right both move by 20 and the size stays.
	const uint32 top = mode >> 12 & 0xf, left = mode >> 8 & 0xf;
	const uint32 bottom = mode >> 4 & 0xf, right = mode & 0xf;
	frame.top += EdgeShift(top, dx, dy, dy);
	frame.left += EdgeShift(left, dx, dy, dx);
	frame.bottom += EdgeShift(bottom, dx, dy, dy);
	frame.right += EdgeShift(right, dx, dy, dx);
	// MoveTo repaints even without a change of position, so it is skipped when the corner stays.
	// ResizeTo ignores a zero change itself, and otherwise carries the resize on to this view's
	// children.
	if (frame.LeftTop() != fFrame.LeftTop())
		MoveTo(frame.LeftTop());
	ResizeTo(frame.Width(), frame.Height());
}

void
BView::ScrollTo(BPoint where)
{
	ScrollTo(where.x, where.y);
}

void
BView::ScrollTo(float x, float y)
{
	if (fScroll == BPoint(x, y))
		return;
	// The position is not limited to any content size. Children shift too, since OffsetInWindow
	// subtracts this scroll for them.
	fScroll = BPoint(x, y);
	Invalidate();
}

void
BView::ScrollBy(float dx, float dy)
{
	ScrollTo(fScroll.x + dx, fScroll.y + dy);
}

void
BView::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}

BPoint
BView::ConvertToScreen(BPoint point) const
{
	// Without a window the result is relative to the root of the tree the view is in.
	BPoint screen = point + OffsetInWindow();
	if (fWindow != NULL)
		screen += fWindow->Frame().LeftTop();
	return screen;
}

void
BView::ConvertFromScreen(BPoint* point) const
{
	*point = ConvertFromScreen(*point);
}

BPoint
BView::ConvertFromScreen(BPoint point) const
{
	BPoint local = point - OffsetInWindow();
	if (fWindow != NULL)
		local -= fWindow->Frame().LeftTop();
	return local;
}

BRect
BView::ConvertToScreen(BRect rect) const
{
	return BRect(
		ConvertToScreen(rect.LeftTop()), ConvertToScreen(rect.RightBottom()));
}

BRect
BView::ConvertFromScreen(BRect rect) const
{
	return BRect(ConvertFromScreen(rect.LeftTop()),
		ConvertFromScreen(rect.RightBottom()));
}

BPoint
BView::ConvertToParent(BPoint point) const
{
	return point + fFrame.LeftTop() - fScroll;
}

BPoint
BView::ConvertFromParent(BPoint point) const
{
	return point - fFrame.LeftTop() + fScroll;
}

BRect
BView::ConvertToParent(BRect rect) const
{
	return BRect(
		ConvertToParent(rect.LeftTop()), ConvertToParent(rect.RightBottom()));
}

BRect
BView::ConvertFromParent(BRect rect) const
{
	return BRect(ConvertFromParent(rect.LeftTop()),
		ConvertFromParent(rect.RightBottom()));
}

// #pragma mark - drawing state

void
BView::SetViewColor(rgb_color color)
{
	// Shows at the next update; nothing is invalidated here.
	fViewColor = color;
}

void
BView::SetViewColor(uchar r, uchar g, uchar b, uchar a)
{
	SetViewColor(make_color(r, g, b, a));
}

rgb_color
BView::ViewColor() const
{
	return fViewColor;
}

void
BView::SetHighColor(rgb_color color)
{
	fHighColor = color;
}

void
BView::SetHighColor(uchar r, uchar g, uchar b, uchar a)
{
	SetHighColor(make_color(r, g, b, a));
}

rgb_color
BView::HighColor() const
{
	return fHighColor;
}

void
BView::SetLowColor(rgb_color color)
{
	fLowColor = color;
}

void
BView::SetLowColor(uchar r, uchar g, uchar b, uchar a)
{
	SetLowColor(make_color(r, g, b, a));
}

rgb_color
BView::LowColor() const
{
	return fLowColor;
}

void
BView::SetDrawingMode(drawing_mode mode)
{
	fDrawingMode = mode;
}

drawing_mode
BView::DrawingMode() const
{
	return fDrawingMode;
}

void
BView::SetPenSize(float size)
{
	fPenSize = size;
}

float
BView::PenSize() const
{
	return fPenSize;
}

void
BView::MovePenTo(BPoint where)
{
	fPenLocation = where;
}

void
BView::MovePenTo(float x, float y)
{
	MovePenTo(BPoint(x, y));
}

void
BView::MovePenBy(float dx, float dy)
{
	fPenLocation += BPoint(dx, dy);
}

BPoint
BView::PenLocation() const
{
	return fPenLocation;
}

void
BView::SetFont(const BFont* font, uint32 mask)
{
	if (font != NULL)
		fFont.SetTo(*font, mask);
}

void
BView::GetFont(BFont* font) const
{
	*font = fFont;
}

void
BView::SetFontSize(float size)
{
	fFont.SetSize(size);
}

void
BView::GetFontHeight(font_height* height) const
{
	fFont.GetHeight(height);
}

float
BView::StringWidth(const char* string) const
{
	return fFont.StringWidth(string);
}

float
BView::StringWidth(const char* string, int32 length) const
{
	return fFont.StringWidth(string, length);
}

// #pragma mark - drawing

// Runs `operation` on a painter set up for this view: its origin, its
// visible part of the window, its colours; during an update once for each
// rectangle of the update region. What it touched becomes damage to
// present.
template <typename Operation>
void
BView::Paint(Operation operation, BRect covered)
{
	if (fWindow == NULL)
		return;
	BPrivate::WindowCanvas& canvas = WindowAccess::Canvas(fWindow);
	PixelRect visible = ToPixelRect(VisibleRectInWindow(), canvas.scale);
	const BPoint offset = OffsetInWindow();
	// fClip is kept in view coordinates and converted at each call, so it follows the view when
	// that moves or scrolls.
	if (fClipped) {
		visible = visible.Intersect(
			ToPixelRect(fClip.OffsetByCopy(offset.x, offset.y), canvas.scale));
	}
	// PrepareToDraw leaves out these pixels when it brings stale ones up to date, so `covered` may
	// name only what the operation paints over whole. An ellipse, which leaves its corners
	// untouched, does not pass it.
	const PixelRect coveredPixels =
		ToPixelRect(covered.OffsetByCopy(offset.x, offset.y), canvas.scale);
	auto paintIn = [&](PixelRect clip) {
		if (clip.IsEmpty())
			return;
		// Has to come before painting: it may copy presented pixels into the buffer, which would
		// overwrite new drawing.
		canvas.PrepareToDraw(clip, coveredPixels);
		Painter painter(canvas.buffer, canvas.scale);
		painter.SetOrigin(OffsetInWindow());
		painter.ClipTo(clip);
		painter.SetHighColor(fHighColor);
		painter.SetLowColor(fLowColor);
		painter.SetDrawingMode(fDrawingMode);
		painter.SetPenSize(fPenSize);
		operation(painter);
		canvas.AddDamage(painter.Damage());
	};
	// No update is running, so the drawing comes from outside DrawUpdate and may use the whole
	// visible part.
	if (canvas.updateClip == nullptr) {
		paintIn(visible);
		return;
	}
	// The operation can run several times, or not at all, so it must give the same result when
	// repeated and not count on having run.
	for (const PixelRect& rect : canvas.updateClip->Rects())
		paintIn(visible.Intersect(rect));
}

void
BView::StrokeLine(BPoint end, pattern p)
{
	StrokeLine(fPenLocation, end, p);
}

void
BView::StrokeLine(BPoint start, BPoint end, pattern p)
{
	Paint([&](Painter& painter) { painter.StrokeLine(start, end, p); });
	// The pen moves even if nothing was visible to draw.
	fPenLocation = end;
}

void
BView::StrokeRect(BRect rect, pattern p)
{
	Paint([&](Painter& painter) { painter.StrokeRect(rect, p); });
}

void
BView::FillRect(BRect rect, pattern p)
{
	Paint([&](Painter& painter) { painter.FillRect(rect, p); }, rect);
}

void
BView::StrokeEllipse(BRect rect, pattern p)
{
	Paint([&](Painter& painter) { painter.StrokeEllipse(rect, p); });
}

void
BView::FillEllipse(BRect rect, pattern p)
{
	Paint([&](Painter& painter) { painter.FillEllipse(rect, p); });
}

void
BView::FillTriangle(BPoint a, BPoint b, BPoint c, pattern p)
{
	Paint([&](Painter& painter) { painter.FillTriangle(a, b, c, p); });
}

void
BView::StrokeTriangle(BPoint a, BPoint b, BPoint c, pattern p)
{
	// The lines go straight to the painter within one Paint, so the pen stays where it was.
	Paint([&](Painter& painter) {
		painter.StrokeLine(a, b, p);
		painter.StrokeLine(b, c, p);
		painter.StrokeLine(c, a, p);
	});
}

void
BView::DrawString(const char* text)
{
	// NULL becomes length 0, which the last overload ignores, leaving the pen alone.
	DrawString(text, text != NULL ? (int32)strlen(text) : 0, fPenLocation);
}

void
BView::DrawString(const char* text, BPoint where)
{
	DrawString(text, text != NULL ? (int32)strlen(text) : 0, where);
}

void
BView::DrawString(const char* text, int32 length)
{
	DrawString(text, length, fPenLocation);
}

void
BView::DrawString(const char* text, int32 length, BPoint where)
{
	if (text == NULL || length <= 0)
		return;
	// `length` is an upper limit in bytes; a terminator before it ends the text.
	length = (int32)strnlen(text, length);
	// The painter measures what it draws; text that is not drawn (the view
	// hidden or outside the update) still moves the pen.
	float advance = -1;
	Paint([&](Painter& painter) {
		advance =
			painter.DrawString(fFont.Face(), fFont.Size(), text, length, where);
	});
	if (advance < 0)
		advance = fFont.StringWidth(text, length);
	fPenLocation = BPoint(where.x + advance, where.y);
}

void
BView::DrawBitmap(const BBitmap* bitmap, BPoint where)
{
	if (bitmap == NULL)
		return;
	const BPrivate::WindowCanvas& picture =
		BPrivate::BitmapAccess::Canvas(bitmap);
	const BRect bounds = bitmap->Bounds();
	Paint(
		[&](Painter& painter) {
			// The picture's scale goes along because its buffer is in its own pixels, not the
			// window's.
			painter.DrawPixels(picture.buffer, picture.scale, where);
		},
		bounds.OffsetByCopy(where.x, where.y));
}

void
BView::PushState()
{
	// The values follow the member order of DrawingState; a new piece of state has to be added
	// there, here and in PopState. The view colour is not part of it.
	fStates.push_back({fHighColor, fLowColor, fDrawingMode, fPenSize,
		fPenLocation, fFont, fClip, fClipped});
}

void
BView::PopState()
{
	// A PopState without a matching PushState is ignored.
	if (fStates.empty())
		return;
	const DrawingState& state = fStates.back();
	fHighColor = state.high;
	fLowColor = state.low;
	fDrawingMode = state.mode;
	fPenSize = state.penSize;
	fPenLocation = state.penLocation;
	fFont = state.font;
	fClip = state.clip;
	fClipped = state.clipped;
	// Last, because `state` refers to this element.
	fStates.pop_back();
}

void
BView::ClipToRect(BRect rect)
{
	// Repeated calls can only narrow the clip: (0, 0, 50, 50) and then (30, 30, 80, 80) leave (30,
	// 30, 50, 50).
	fClip = fClipped ? fClip & rect : rect;
	fClipped = true;
}

void
BView::DrawChar(char c)
{
	// The character has no terminator, so the explicit length keeps the read to one byte.
	DrawString(&c, 1);
}

// Draws the views in drawing order, parents before children, each where
// the update meets it. `pending` gathers the update regions on the way: what
// a view invalidated is redrawn in that view and in whatever is drawn after
// it, over it (its children, later siblings), never in the views beneath
// it, so their own drawing stays.
void
BView::DrawTree(PixelRegion& pending)
{
	pending.Include(fUpdate);
	// Emptied before drawing, so that an Invalidate made from Draw is kept for a later pass
	// instead of being wiped.
	fUpdate.MakeEmpty();
	if (!pending.IsEmpty())
		DrawUpdate(pending);
	// Children are visited even when nothing is pending yet, since they may have updates of their
	// own.
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->DrawTree(pending);
}

// Fills this view's part of the update with the view colour and has the
// view draw, clipped to that part.
void
BView::DrawUpdate(const PixelRegion& pending)
{
	BPrivate::WindowCanvas& canvas = WindowAccess::Canvas(fWindow);
	PixelRegion update =
		pending.Intersect(ToPixelRect(VisibleRectInWindow(), canvas.scale));
	// Children are drawn over their parent: a part that one child covers
	// whole would show nothing the parent paints.
	for (const BView* child : fChildren) {
		update.DropInside(
			ToPixelRect(child->VisibleRectInWindow(), canvas.scale));
	}
	// A hidden view also ends here, as its visible rectangle is invalid.
	if (update.IsEmpty())
		return;
	// Limits every Paint in this window to the update. It points at a local, so it must be reset
	// before this method returns.
	canvas.updateClip = &update;
	Paint(
		[&](Painter& painter) {
			// Set on the painter alone, which leaves the view's own high colour for Draw.
			painter.SetHighColor(fViewColor);
			painter.FillRect(Bounds());
		},
		Bounds());
	if (fFlags & B_WILL_DRAW) {
		const BPoint offset = OffsetInWindow();
		// Draw gets the bounding box of the update in view coordinates; if the update has several
		// rectangles, Paint still clips to them one by one.
		Draw(BPrivate::ToBeRect(update.Frame(), canvas.scale)
				 .OffsetByCopy(-offset.x, -offset.y));
	}
	canvas.updateClip = nullptr;
}

void
BView::Invalidate()
{
	Invalidate(Bounds());
}

void
BView::Invalidate(BRect rect)
{
	if (fWindow == NULL)
		return;
	const BPoint offset = OffsetInWindow();
	// Cut to what is visible, so a hidden or fully covered-off view requests no update. The result
	// is held in window pixels, the unit DrawTree works in.
	const PixelRect pixels =
		ToPixelRect((rect & Bounds()).OffsetByCopy(offset.x, offset.y)
				& VisibleRectInWindow(),
			WindowAccess::Canvas(fWindow).scale);
	if (pixels.IsEmpty())
		return;
	fUpdate.Include(pixels);
	WindowAccess::UpdateRequested(fWindow);
}

void
BView::Sync() const
{
	// The window presents here only for callers on other threads; on its own thread the loop
	// presents after the message.
	if (fWindow != NULL)
		fWindow->Sync();
}

void
BView::Flush() const
{
	if (fWindow != NULL)
		fWindow->Flush();
}

// #pragma mark - input

void
BView::SetMouseEventMask(uint32 mask, uint32)
{
	// The window drops the holder when a mouse-up reports no buttons left.
	if (fWindow != NULL && (mask & B_POINTER_EVENTS))
		WindowAccess::SetMouseHolder(fWindow, this);
}

void
BView::GetMouse(BPoint* location, uint32* buttons, bool)
{
	BPoint where;
	uint32 held = 0;
	if (fWindow != NULL) {
		WindowAccess::GetMouseInWindow(fWindow, &where, &held);
		where -= OffsetInWindow();
	}
	if (location != NULL)
		*location = where;
	if (buttons != NULL)
		*buttons = held;
}

bool
BView::IsHidden() const
{
	// Ancestors count too, but whether the window itself is shown does not.
	for (const BView* view = this; view != NULL; view = view->fParent) {
		if (view->fHidden)
			return true;
	}
	return false;
}

void
BView::Hide()
{
	// Calls do not nest: one Show undoes any number of Hide calls.
	if (fHidden)
		return;
	if (fParent != NULL)
		fParent->Invalidate(fFrame);
	fHidden = true;
}

void
BView::Show()
{
	if (!fHidden)
		return;
	// Cleared first, because Invalidate finds no visible part in a hidden view.
	fHidden = false;
	Invalidate();
}

void
BView::MakeFocus(bool focus)
{
	if (fWindow == NULL || focus == IsFocus())
		return;
	// Read before the focus changes hands. The old view is told afterwards, when its IsFocus() is
	// already false, so its MakeFocus(false) returns early here and does not clear the new focus;
	// an override still gets the call and can redraw.
	BView* previous = fWindow->CurrentFocus();
	WindowAccess::SetFocusView(fWindow, focus ? this : NULL);
	if (focus && previous != NULL)
		previous->MakeFocus(false);
}

bool
BView::IsFocus() const
{
	return fWindow != NULL && fWindow->CurrentFocus() == this;
}
