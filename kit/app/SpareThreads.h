// Threads made ahead of their work and parked until it comes. On a busy
// machine a new thread waits long for its first turn on a processor (1.2 ms
// median, 4.6 ms at the 90th percentile, at a load of 50 on 15 processors),
// while a parked one is woken in 0.04 ms: a program's start hands the
// threads it waits for (the display's, the first window's, the fonts') to
// threads made while it was busy with other things.
#ifndef _SPARE_THREADS_H
#define _SPARE_THREADS_H

#include <functional>
#include <future>

namespace BPrivate {

class SpareThreads {
public:
	// Makes threads until `count` are parked.
	static void Prepare(int count);
	// Runs `work` on a parked thread, or on a new one when none is; the
	// future is ready once `work` has returned. A thread runs one work and
	// ends.
	static std::future<void> Start(std::function<void()> work);
};

} // namespace BPrivate

#endif
