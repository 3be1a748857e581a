// BRect: a rectangle of float coordinates whose edges belong to it, so
// BRect(0, 0, 9, 9) covers 10 × 10 pixels and Width() is 9; a plain value.
#ifndef _RECT_H
#define _RECT_H

#include <Point.h>

#include <algorithm>
#include <cmath>

// Corners are stored as given, neither swapped nor clamped. A rectangle whose right is below its
// left is invalid, and Contains(BRect) and Intersects() answer false for it.
class BRect {
public:
	float left;
	float top;
	float right;
	float bottom;

	// An invalid rectangle: (0, 0, -1, -1).
	constexpr BRect() :
		left(0),
		top(0),
		right(-1),
		bottom(-1)
	{
	}
	constexpr BRect(float l, float t, float r, float b) :
		left(l),
		top(t),
		right(r),
		bottom(b)
	{
	}
	constexpr BRect(BPoint leftTop, BPoint rightBottom) :
		left(leftTop.x),
		top(leftTop.y),
		right(rightBottom.x),
		bottom(rightBottom.y)
	{
	}

	void Set(float l, float t, float r, float b)
	{
		left = l;
		top = t;
		right = r;
		bottom = b;
	}

	constexpr float Width() const { return right - left; }
	constexpr float Height() const { return bottom - top; }
	// Rounds the distance between the edges up: a width of 9.2 gives 10, and the default rectangle
	// gives -1. With whole coordinates the pixels covered are one more than this.
	int32 IntegerWidth() const { return (int32)std::ceil(right - left); }
	int32 IntegerHeight() const { return (int32)std::ceil(bottom - top); }

	constexpr BPoint LeftTop() const { return BPoint(left, top); }
	constexpr BPoint RightBottom() const { return BPoint(right, bottom); }
	constexpr BPoint LeftBottom() const { return BPoint(left, bottom); }
	constexpr BPoint RightTop() const { return BPoint(right, top); }

	// A zero width or height is still valid, as the edges belong to the rectangle: (3, 3, 3, 3)
	// covers one pixel.
	constexpr bool IsValid() const { return left <= right && top <= bottom; }

	void OffsetTo(BPoint point) { OffsetTo(point.x, point.y); }
	void OffsetTo(float x, float y)
	{
		// The far edges move first, while left and top still hold the old position. (10, 10, 19,
		// 19) moved to (0, 0) gets right = 19 + (0 - 10) = 9; with left set first the shift would
		// come out as 0.
		right += x - left;
		bottom += y - top;
		left = x;
		top = y;
	}
	void OffsetBy(float dx, float dy)
	{
		left += dx;
		right += dx;
		top += dy;
		bottom += dy;
	}
	void OffsetBy(BPoint delta) { OffsetBy(delta.x, delta.y); }
	// Moves each edge inwards, so the width shrinks by 2 * dx; negative values grow the rectangle.
	// Too large an inset leaves it invalid: (0, 0, 9, 9) inset by 5 is (5, 5, 4, 4).
	void InsetBy(float dx, float dy)
	{
		left += dx;
		right -= dx;
		top += dy;
		bottom -= dy;
	}
	void InsetBy(BPoint delta) { InsetBy(delta.x, delta.y); }

	BRect OffsetToCopy(BPoint point) const
	{
		BRect copy = *this;
		copy.OffsetTo(point);
		return copy;
	}
	BRect OffsetToCopy(float x, float y) const
	{
		BRect copy = *this;
		copy.OffsetTo(x, y);
		return copy;
	}
	BRect OffsetByCopy(float dx, float dy) const
	{
		BRect copy = *this;
		copy.OffsetBy(dx, dy);
		return copy;
	}
	BRect InsetByCopy(float dx, float dy) const
	{
		BRect copy = *this;
		copy.InsetBy(dx, dy);
		return copy;
	}

	constexpr bool Contains(BPoint point) const
	{
		// Points on an edge count as inside. An invalid rectangle holds no point, since no x is
		// both >= left and <= right when these are reversed (likewise for y).
		return point.x >= left && point.x <= right && point.y >= top
			&& point.y <= bottom;
	}
	constexpr bool Contains(BRect other) const
	{
		return IsValid() && other.IsValid() && other.left >= left
			&& other.right <= right && other.top >= top
			&& other.bottom <= bottom;
	}
	constexpr bool Intersects(BRect other) const
	{
		// Sharing an edge is enough: (0, 0, 9, 9) and (9, 0, 20, 9) meet in column 9.
		return IsValid() && other.IsValid() && other.left <= right
			&& other.right >= left && other.top <= bottom
			&& other.bottom >= top;
	}

	// The common part (invalid when they do not meet).
	BRect operator&(BRect other) const
	{
		// Apart, the edges come out reversed: (0, 0, 9, 9) & (20, 0, 29, 9) is (20, 0, 9, 9),
		// which IsValid() rejects.
		return BRect(std::max(left, other.left), std::max(top, other.top),
			std::min(right, other.right), std::min(bottom, other.bottom));
	}
	// The smallest rectangle holding both.
	BRect operator|(BRect other) const
	{
		return BRect(std::min(left, other.left), std::min(top, other.top),
			std::max(right, other.right), std::max(bottom, other.bottom));
	}

	constexpr bool operator==(const BRect& other) const
	{
		return left == other.left && top == other.top && right == other.right
			&& bottom == other.bottom;
	}
	constexpr bool operator!=(const BRect& other) const
	{
		return !(*this == other);
	}
};

#endif
