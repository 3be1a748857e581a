// Every live looper of the process, and the application's windows in
// creation order. Posting and locking go through here, so that a looper
// that is gone (or going) refuses them instead of being touched.
#ifndef _LOOPER_LIST_H
#define _LOOPER_LIST_H

#include "MessageQueue.h"

#include <condition_variable>
#include <mutex>
#include <vector>

class BLooper;
class BWindow;

namespace BPrivate {

class LooperList {
public:
	static LooperList& Default();

	void Add(BLooper* looper);
	void AddWindow(BWindow* window, BLooper* looper);
	// The looper refuses posts and locks from now on; a window leaves
	// WindowAt.
	void Remove(BLooper* looper);
	// The window's memory is gone; wakes WaitForNoWindows.
	void WindowGone(BLooper* looper);
	// A loop's thread deletes its looper between these two and touches
	// nothing shared after the second; WaitForNoWindows waits for it.
	void LoopEnding();
	void LoopEnded();

	status_t Post(BLooper* looper, QueuedMessage item);
	// Counts a thread that is about to wait for the looper's lock; false
	// when the looper is gone.
	bool BeginLock(BLooper* looper);

	BWindow* WindowAt(int32 index) const;
	int32 CountWindows() const;
	// The live windows' loopers, oldest first.
	std::vector<BLooper*> WindowLoopers() const;
	void WaitForNoWindows();

	// Whether the looper is alive with nothing queued or being dispatched
	// (false while it is on its way out).
	bool IsIdle(BLooper* looper) const;

private:
	struct WindowEntry {
		BWindow* window;
		BLooper* looper;
		bool closing;
	};

	bool IsAliveLocked(BLooper* looper) const;

	mutable std::mutex fLock;
	std::condition_variable fWindowsGone;
	int32 fEndingLoops = 0;
	std::vector<BLooper*> fLoopers;
	std::vector<WindowEntry> fWindows;
};

// Waits until every looper of the process is idle.
bool WaitForAllLoopersIdle(int32 timeoutMs);

} // namespace BPrivate

#endif
