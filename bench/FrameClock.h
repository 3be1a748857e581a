// Times input to pictures on an X server through the DAMAGE extension: the
// server reports each drawing into the watched window as it does it, so
// the figures are the same for our windows and for any peer's.
//
//     FrameClock clock(display, window);
//     clock.Settle();                        // let earlier drawing pass
//     auto start = FrameClock::Clock::now();
//     XTestFakeKeyEvent(display, keycode, True, CurrentTime);
//     XFlush(display);
//     double seconds = clock.LastDamageSince(start);
#ifndef BENCH_FRAME_CLOCK_H
#define BENCH_FRAME_CLOCK_H

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <functional>
#include <vector>

class FrameClock {
public:
	typedef std::chrono::steady_clock Clock;

	// Watches `window`, every drawing reported as it comes.
	FrameClock(Display* display, Window window);
	~FrameClock();

	FrameClock(const FrameClock&) = delete;
	FrameClock& operator=(const FrameClock&) = delete;

	// Waits until the window has had no drawing for `quietMs`.
	void Settle(int quietMs = kQuietMs);
	// Seconds from `start` to the last drawing before `quietMs` without
	// any; throws when nothing is drawn within `timeoutMs`.
	double LastDamageSince(
		Clock::time_point start, int quietMs = kQuietMs, int timeoutMs = 5000);
	// Seconds from `start` to the first drawing after which `done` holds;
	// throws when it does not within `timeoutMs`.
	double FirstDamageUntil(Clock::time_point start,
		const std::function<bool()>& done, int timeoutMs = 5000);

	static constexpr int kQuietMs = 50;

private:
	// Waits up to `timeoutMs` for the next damage report: its arrival, or
	// nothing (false).
	bool NextDamage(int timeoutMs, Clock::time_point* arrival);

	Display* fDisplay;
	Damage fDamage;
	int fEventBase;
};

// The median and the 99th percentile, in milliseconds.
struct Percentiles {
	double p50;
	double p99;
};
Percentiles PercentilesOf(std::vector<double> seconds);

#endif
