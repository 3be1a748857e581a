/*
 * Times drawing in one window from the damage events the X server sends for it. NextDamage does
 * the waiting for the other methods, which differ in when they stop asking and which arrival they
 * keep. Settle must come before the start time handed to LastDamageSince, or drawing still under
 * way is timed as well.
 */
#include "FrameClock.h"

#include <algorithm>
#include <cmath>
#include <poll.h>
#include <stdexcept>

namespace {

int
MillisecondsLeft(FrameClock::Clock::time_point end)
{
	const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
		end - FrameClock::Clock::now());
	// A negative timeout would make poll wait without limit. Fractions are dropped, so 0.9 ms left
	// becomes 0, a look without waiting.
	return std::max<int>(0, left.count());
}

} // namespace

FrameClock::FrameClock(Display* display, Window window) :
	fDisplay(display),
	fDamage(0),
	fEventBase(0)
{
	int errorBase = 0;
	if (!XDamageQueryExtension(display, &fEventBase, &errorBase))
		throw std::runtime_error("the X server has no DAMAGE extension");
	fDamage = XDamageCreate(display, window, XDamageReportRawRectangles);
	XSync(display, False);
}

FrameClock::~FrameClock()
{
	XDamageDestroy(fDisplay, fDamage);
	XSync(fDisplay, False);
}

bool
FrameClock::NextDamage(int timeoutMs, Clock::time_point* arrival)
{
	const Clock::time_point end =
		Clock::now() + std::chrono::milliseconds(timeoutMs);
	while (true) {
		while (XPending(fDisplay) > 0) {
			XEvent event;
			XNextEvent(fDisplay, &event);
			// Other events on this connection, damage of other objects included, are taken off the
			// queue and dropped.
			if (event.type != fEventBase + XDamageNotify)
				continue;
			const auto& damage = reinterpret_cast<XDamageNotifyEvent&>(event);
			if (damage.damage == fDamage) {
				*arrival = Clock::now();
				return true;
			}
		}
		// Reached only with Xlib's queue empty: events already read from the socket would not wake
		// poll.
		pollfd ready = {ConnectionNumber(fDisplay), POLLIN, 0};
		if (poll(&ready, 1, MillisecondsLeft(end)) <= 0)
			return false;
	}
}

void
FrameClock::Settle(int quietMs)
{
	Clock::time_point arrival;
	XSync(fDisplay, False);
	while (NextDamage(quietMs, &arrival))
		;
}

double
FrameClock::LastDamageSince(Clock::time_point start, int quietMs, int timeoutMs)
{
	Clock::time_point last;
	if (!NextDamage(timeoutMs, &last))
		throw std::runtime_error("the window drew nothing");
	Clock::time_point arrival;
	while (NextDamage(quietMs, &arrival))
		last = arrival;
	return std::chrono::duration<double>(last - start).count();
}

double
FrameClock::FirstDamageUntil(
	Clock::time_point start, const std::function<bool()>& done, int timeoutMs)
{
	const Clock::time_point end = start + std::chrono::milliseconds(timeoutMs);
	Clock::time_point arrival;
	while (NextDamage(MillisecondsLeft(end), &arrival)) {
		// The arrival was taken before this check, so its cost stays out of the result.
		if (done())
			return std::chrono::duration<double>(arrival - start).count();
	}
	throw std::runtime_error("the window never showed the picture");
}

Percentiles
PercentilesOf(std::vector<double> seconds)
{
	if (seconds.empty())
		return Percentiles{0, 0};
	std::sort(seconds.begin(), seconds.end());
	// Nearest rank, counted from 0: 20 values give ceil(19.8) - 1 = 19, the largest, while the
	// median takes index 10.
	const size_t p99 = std::min(
		seconds.size() - 1, (size_t)std::ceil(0.99 * seconds.size()) - 1);
	return Percentiles{1000 * seconds[seconds.size() / 2], 1000 * seconds[p99]};
}
