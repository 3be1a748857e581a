// BPoint: a point in float coordinates; a plain value.
#ifndef _POINT_H
#define _POINT_H

#include <SupportDefs.h>

// The coordinates are independent and unchecked, and arithmetic works on each by itself: (5, 3) -
// (2, 1) is (3, 2).
class BPoint {
public:
	float x;
	float y;

	constexpr BPoint() :
		x(0),
		y(0)
	{
	}
	constexpr BPoint(float newX, float newY) :
		x(newX),
		y(newY)
	{
	}

	void Set(float newX, float newY)
	{
		x = newX;
		y = newY;
	}

	constexpr BPoint operator+(const BPoint& other) const
	{
		return BPoint(x + other.x, y + other.y);
	}
	constexpr BPoint operator-(const BPoint& other) const
	{
		return BPoint(x - other.x, y - other.y);
	}
	BPoint& operator+=(const BPoint& other)
	{
		x += other.x;
		y += other.y;
		return *this;
	}
	BPoint& operator-=(const BPoint& other)
	{
		x -= other.x;
		y -= other.y;
		return *this;
	}
	// Compares exactly, without a tolerance, so results of rounding arithmetic may differ where
	// they look equal; a point with a NaN coordinate is unequal even to itself.
	constexpr bool operator==(const BPoint& other) const
	{
		return x == other.x && y == other.y;
	}
	constexpr bool operator!=(const BPoint& other) const
	{
		return !(*this == other);
	}
};

inline constexpr BPoint B_ORIGIN(0, 0);

#endif
