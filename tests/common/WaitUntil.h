// Waiting for what another process or thread brings about, with a bound.
#ifndef _WAIT_UNTIL_H
#define _WAIT_UNTIL_H

#include <chrono>
#include <functional>
#include <thread>

// Checks `condition` every `stepMs` until it holds or `timeoutMs` passed;
// its last answer.
inline bool
WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000,
	int stepMs = 5)
{
	auto end =
		std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	while (std::chrono::steady_clock::now() < end) {
		if (condition())
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
	}
	return condition();
}

#endif
