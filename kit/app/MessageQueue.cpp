/*
 * Passes messages from posting threads to the thread waiting in Pop, and keeps one process-wide
 * count of unfinished work. Push adds one and Done takes one away, while Pop leaves the count
 * alone, so a message counts from queueing until its dispatch ends. Where both locks are held,
 * fLock is taken first and the activity lock second.
 */
#include "MessageQueue.h"

#include <chrono>

namespace BPrivate {

namespace {

struct Activity {
	std::mutex lock;
	std::condition_variable condition;
	int64 count = 0;
};

// Never destroyed: looper threads may still finish while the process exits.
Activity&
ProcessActivity()
{
	static Activity* activity = new Activity;
	return *activity;
}

} // namespace

MessageQueue::~MessageQueue()
{
	Close();
}

bool
MessageQueue::Push(QueuedMessage item)
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		if (fClosed)
			return false;
		fItems.push_back(std::move(item));
		AddActivity(1);
	}
	fCondition.notify_one();
	return true;
}

bool
MessageQueue::Pop(QueuedMessage* item)
{
	std::unique_lock<std::mutex> lock(fLock);
	// The predicate also catches a Push or Wake that came before the wait began.
	fCondition.wait(lock, [this] { return !fItems.empty() || fWoken; });
	// Queued messages go before a wake: with two queued and fWoken set, Pop returns true twice and
	// only then false.
	if (fItems.empty()) {
		fWoken = false;
		return false;
	}
	*item = std::move(fItems.front());
	fItems.pop_front();
	fBusy = true;
	return true;
}

void
MessageQueue::Wake()
{
	{
		std::lock_guard<std::mutex> lock(fLock);
		fWoken = true;
	}
	fCondition.notify_one();
}

void
MessageQueue::BeginWork()
{
	std::lock_guard<std::mutex> lock(fLock);
	fBusy = true;
	AddActivity(1);
}

void
MessageQueue::Done()
{
	std::lock_guard<std::mutex> lock(fLock);
	fBusy = false;
	AddActivity(-1);
}

void
MessageQueue::Close()
{
	// Declared outside the locked block so that the dropped messages are destroyed after fLock is
	// released.
	std::deque<QueuedMessage> dropped;
	{
		std::lock_guard<std::mutex> lock(fLock);
		fClosed = true;
		dropped.swap(fItems);
		// Only queued messages are taken off the count; one already popped is left for Done.
		AddActivity(-(int32)dropped.size());
	}
}

bool
MessageQueue::IsIdle() const
{
	std::lock_guard<std::mutex> lock(fLock);
	return fItems.empty() && !fBusy;
}

bool
MessageQueue::WaitAllIdle(int32 timeoutMs)
{
	Activity& activity = ProcessActivity();
	std::unique_lock<std::mutex> lock(activity.lock);
	return activity.condition.wait_for(lock,
		std::chrono::milliseconds(timeoutMs),
		[&] { return activity.count == 0; });
}

void
MessageQueue::AddActivity(int32 delta)
{
	if (delta == 0)
		return;
	Activity& activity = ProcessActivity();
	std::lock_guard<std::mutex> lock(activity.lock);
	activity.count += delta;
	if (activity.count == 0)
		activity.condition.notify_all();
}

} // namespace BPrivate
