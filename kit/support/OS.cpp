/*
 * Reads the monotonic steady clock, whose zero point is unspecified, in microseconds.
 */
#include "OS.h"

#include <chrono>

bigtime_t
system_time()
{
	return std::chrono::duration_cast<std::chrono::microseconds>(
		std::chrono::steady_clock::now().time_since_epoch())
		.count();
}
