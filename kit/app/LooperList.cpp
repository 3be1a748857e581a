/*
 * Tracks which loopers may still be used, with one lock guarding both lists and the count of
 * ending loops. A looper is added when built and removed when it starts to go, after which posts
 * and locks are refused. A window's entry lives longer: it is first marked closing, then erased by
 * WindowGone() from the looper's destructor, which is what WaitForNoWindows() waits for.
 */
#include "LooperList.h"

#include <Looper.h>

#include <algorithm>

namespace BPrivate {

LooperList&
LooperList::Default()
{
	static LooperList* list = new LooperList; // outlives every looper
	return *list;
}

void
LooperList::Add(BLooper* looper)
{
	std::lock_guard<std::mutex> lock(fLock);
	fLoopers.push_back(looper);
}

void
LooperList::AddWindow(BWindow* window, BLooper* looper)
{
	std::lock_guard<std::mutex> lock(fLock);
	fWindows.push_back(WindowEntry{window, looper, false});
}

void
LooperList::Remove(BLooper* looper)
{
	std::lock_guard<std::mutex> lock(fLock);
	std::erase(fLoopers, looper);
	for (WindowEntry& entry : fWindows) {
		if (entry.looper == looper)
			entry.closing = true;
	}
}

void
LooperList::WindowGone(BLooper* looper)
{
	// Notified under the lock: the last window gone lets the program end,
	// and its statics (this list among them) must not go before we are done.
	std::lock_guard<std::mutex> lock(fLock);
	std::erase_if(fWindows,
		[looper](const WindowEntry& e) { return e.looper == looper; });
	fWindowsGone.notify_all();
}

void
LooperList::LoopEnding()
{
	std::lock_guard<std::mutex> lock(fLock);
	fEndingLoops++;
}

void
LooperList::LoopEnded()
{
	std::lock_guard<std::mutex> lock(fLock);
	fEndingLoops--;
	fWindowsGone.notify_all();
}

status_t
LooperList::Post(BLooper* looper, QueuedMessage item)
{
	std::lock_guard<std::mutex> lock(fLock);
	// The check and the push share one hold of fLock, so Remove() cannot come between them and
	// leave a dead queue in use.
	if (!IsAliveLocked(looper) || !looper->fQueue->Push(std::move(item)))
		return B_BAD_VALUE;
	return B_OK;
}

bool
LooperList::BeginLock(BLooper* looper)
{
	std::lock_guard<std::mutex> lock(fLock);
	if (!IsAliveLocked(looper))
		return false;
	// BLooper::Terminate() removes the looper and then waits for this count to reach zero, so a
	// thread counted here can still touch the looper's lock.
	looper->fLockWaiters++;
	return true;
}

BWindow*
LooperList::WindowAt(int32 index) const
{
	std::lock_guard<std::mutex> lock(fLock);
	for (const WindowEntry& entry : fWindows) {
		// Only open windows use up the index: with A, a closing B and C, index 1 gives C.
		if (!entry.closing && index-- == 0)
			return entry.window;
	}
	return nullptr;
}

int32
LooperList::CountWindows() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return (int32)std::count_if(fWindows.begin(), fWindows.end(),
		[](const WindowEntry& e) { return !e.closing; });
}

std::vector<BLooper*>
LooperList::WindowLoopers() const
{
	std::lock_guard<std::mutex> lock(fLock);
	std::vector<BLooper*> loopers;
	for (const WindowEntry& entry : fWindows) {
		if (!entry.closing)
			loopers.push_back(entry.looper);
	}
	return loopers;
}

void
LooperList::WaitForNoWindows()
{
	std::unique_lock<std::mutex> lock(fLock);
	// An empty window list is not enough, because the entry goes while the loop's thread is still
	// deleting its looper.
	fWindowsGone.wait(
		lock, [this] { return fWindows.empty() && fEndingLoops == 0; });
}

bool
LooperList::IsIdle(BLooper* looper) const
{
	std::lock_guard<std::mutex> lock(fLock);
	return IsAliveLocked(looper) && looper->fQueue->IsIdle();
}

bool
LooperList::IsAliveLocked(BLooper* looper) const
{
	return std::find(fLoopers.begin(), fLoopers.end(), looper)
		!= fLoopers.end();
}

bool
WaitForAllLoopersIdle(int32 timeoutMs)
{
	return MessageQueue::WaitAllIdle(timeoutMs);
}

} // namespace BPrivate
