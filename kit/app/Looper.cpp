#include <Looper.h>

#include <Message.h>

#include "LooperList.h"
#include "MessageQueue.h"
#include "SpareThreads.h"

#include <algorithm>
#include <unistd.h>

using BPrivate::LooperList;

namespace {

thread_id
CurrentThreadId()
{
	return (thread_id)gettid();
}

} // namespace

BLooper::BLooper(const char* name) :
	BHandler(name),
	fQueue(std::make_unique<BPrivate::MessageQueue>()),
	fLockCount(0),
	fLockWaiters(0),
	fTerminated(false),
	fQuitting(false),
	fQuitCounted(false),
	fRunning(false),
	fThread(-1),
	fDeleteOnQuit(true),
	fCurrentMessage(NULL)
{
	fLooper = this;
	fHandlers.push_back(this);
	LooperList::Default().Add(this);
}

BLooper::~BLooper()
{
	Terminate();
	LooperList::Default().WindowGone(this);
}

thread_id
BLooper::Run()
{
	if (fRunning.exchange(true))
		return fThread;
	// The first loop step counts as work from now on, so that nobody sees
	// the looper idle before it has started.
	fQueue->BeginWork();
	BPrivate::SpareThreads::Start([this] { Loop(); });
	// Asleep until the thread runs: a caller spinning here took a processor
	// from the threads a start waits for.
	fThread.wait(-1);
	return fThread;
}

void
BLooper::RunLoop()
{
	fRunning = true;
	fQueue->BeginWork();
	Loop();
}

void
BLooper::Loop()
{
	fThread = CurrentThreadId();
	fThread.notify_all();
	if (Lock()) {
		LoopStep();
		Unlock();
	}
	fQueue->Done();
	// The message that makes the looper quit stays counted as work until
	// the looper is gone, so that nobody sees it idle while it goes.
	int32 activity = 0;
	while (!fQuitting) {
		BPrivate::QueuedMessage item;
		if (!fQueue->Pop(&item))
			continue;
		if (Lock()) {
			BHandler* handler = item.handler != NULL ? item.handler : this;
			if (OwnsHandler(handler)) {
				fCurrentMessage = item.message.get();
				DispatchMessage(item.message.get(), handler);
				// A Quit() in the dispatch, on this thread while the loop
				// runs, only marks the looper quitting: the delete is
				// EndLoop()'s. The analyzer cannot know that fRunning holds
				// here and follows Quit() into its delete.
				// NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDelete)
				fCurrentMessage = NULL;
			}
			if (!fQuitting)
				LoopStep();
			Unlock();
		}
		item.message.reset();
		if (fQuitting) {
			activity = 1;
			break;
		}
		fQueue->Done();
	}
	EndLoop(activity);
}

void
BLooper::EndLoop(int32 activity)
{
	// Not running from here on: a later Quit() (the application's, after
	// its loop ended) counts nothing that no loop would take back, and
	// leaves the deleting to this thread.
	fLoopEnded = true;
	fRunning = false;
	if (fQuitCounted.exchange(false))
		activity++;
	if (!fDeleteOnQuit) {
		fQueue->Close();
		BPrivate::MessageQueue::AddActivity(-activity);
		return;
	}
	// The program may end once the last window is gone: it waits for this
	// thread's last use of what the process shares as well.
	LooperList::Default().LoopEnding();
	Terminate();
	delete this;
	BPrivate::MessageQueue::AddActivity(-activity);
	LooperList::Default().LoopEnded();
}

void
BLooper::Quit()
{
	if (fRunning && CurrentThreadId() == fThread) {
		fQuitting = true;
		return;
	}
	if (fRunning) {
		// Counted before the loop can see fQuitting; the caller's lock keeps
		// the looper alive until Wake() is done.
		if (!fQuitCounted.exchange(true))
			BPrivate::MessageQueue::AddActivity(1);
		fQuitting = true;
		fQueue->Wake();
		ReleaseAllLocks();
		return;
	}
	fQuitting = true;
	ReleaseAllLocks();
	if (fDeleteOnQuit && !fLoopEnded) {
		Terminate();
		delete this;
	}
}

bool
BLooper::QuitRequested()
{
	return true;
}

void
BLooper::Terminate()
{
	LooperList::Default().Remove(this);
	fQueue->Close();
	{
		// Threads already waiting for the lock give up once they get it.
		std::lock_guard<std::recursive_mutex> lock(fLock);
		fTerminated = true;
	}
	while (fLockWaiters.load() > 0)
		std::this_thread::yield();
}

bool
BLooper::Lock()
{
	// Through the list first: a looper that is gone is not touched.
	if (!LooperList::Default().BeginLock(this))
		return false;
	fLock.lock();
	if (fTerminated) {
		fLock.unlock();
		fLockWaiters--;
		return false;
	}
	fLockWaiters--;
	if (fLockCount++ == 0)
		fOwner = std::this_thread::get_id();
	return true;
}

void
BLooper::Unlock()
{
	if (!IsLocked())
		return;
	if (--fLockCount == 0)
		fOwner = std::thread::id();
	fLock.unlock();
}

bool
BLooper::IsLocked() const
{
	return fOwner.load() == std::this_thread::get_id();
}

void
BLooper::ReleaseAllLocks()
{
	// Counted first: once the last level is released the looper may be
	// deleted by its own thread.
	int32 levels = IsLocked() ? fLockCount : 0;
	while (levels-- > 0)
		Unlock();
}

status_t
BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return PostMessage(&message, NULL);
}

status_t
BLooper::PostMessage(BMessage* message)
{
	return PostMessage(message, NULL);
}

status_t
BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	BMessage message(command);
	return PostMessage(&message, handler, replyTo);
}

status_t
BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler*)
{
	if (message == NULL)
		return B_BAD_VALUE;
	BPrivate::QueuedMessage item;
	item.message = std::make_unique<BMessage>(*message);
	item.handler = handler;
	return LooperList::Default().Post(this, std::move(item));
}

void
BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler == this && message->what == B_QUIT_REQUESTED) {
		if (QuitRequested())
			Quit();
		return;
	}
	handler->MessageReceived(message);
}

BMessage*
BLooper::CurrentMessage() const
{
	return fCurrentMessage;
}

thread_id
BLooper::Thread() const
{
	return fThread;
}

void
BLooper::AddHandler(BHandler* handler)
{
	if (handler == NULL || OwnsHandler(handler))
		return;
	handler->fLooper = this;
	fHandlers.push_back(handler);
}

bool
BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == this || !OwnsHandler(handler))
		return false;
	std::erase(fHandlers, handler);
	handler->fLooper = NULL;
	return true;
}

bool
BLooper::OwnsHandler(BHandler* handler) const
{
	return std::find(fHandlers.begin(), fHandlers.end(), handler)
		!= fHandlers.end();
}

void
BLooper::LoopStep()
{
}

void
BLooper::SetDeleteOnQuit(bool deleteOnQuit)
{
	fDeleteOnQuit = deleteOnQuit;
}

bool
BLooper::IsQuitting() const
{
	return fQuitting;
}
