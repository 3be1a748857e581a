// A looper's queue: messages with their target handler, in posting order.
// It also counts activity (messages queued or being dispatched), per queue
// and for the whole process, so tests can wait until everything is idle.
#ifndef _MESSAGE_QUEUE_H
#define _MESSAGE_QUEUE_H

#include <Message.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class BHandler;

namespace BPrivate {

struct QueuedMessage {
	std::unique_ptr<BMessage> message;
	BHandler* handler = nullptr; // nullptr: the looper itself
};

class MessageQueue {
public:
	MessageQueue() = default;
	~MessageQueue();

	// False once the queue is closed.
	bool Push(QueuedMessage item);
	// Blocks until a message arrives (true) or Wake() is called (false).
	// A message taken counts as busy until Done().
	bool Pop(QueuedMessage* item);
	void Wake();
	// Marks the queue busy without a message (the loop's first step).
	void BeginWork();
	void Done();
	// Drops what is queued and refuses more.
	void Close();
	bool IsIdle() const;

	// Waits until no queue of the process has work, up to timeoutMs.
	static bool WaitAllIdle(int32 timeoutMs);
	// Work of the process that no queue holds: a looper on its way out
	// counts until its memory is gone.
	static void AddActivity(int32 delta);

private:
	mutable std::mutex fLock;
	std::condition_variable fCondition;
	std::deque<QueuedMessage> fItems;
	bool fWoken = false;
	bool fBusy = false;
	bool fClosed = false;
};

} // namespace BPrivate

#endif
