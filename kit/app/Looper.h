// BLooper: a message queue and the thread that empties it. Messages are
// dispatched with the looper locked; PostMessage works from any thread, also
// before Run(), and such messages are handled first once the loop starts.
#ifndef _LOOPER_H
#define _LOOPER_H

#include <Handler.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace BPrivate {
class MessageQueue;
class LooperList;
} // namespace BPrivate

class BLooper : public BHandler {
public:
	BLooper(const char* name = NULL);
	virtual ~BLooper();

	// Starts the looper's own thread; returns its id.
	virtual thread_id Run();
	// Ends the loop. From the looper's thread: after the current message.
	// From another thread (which must hold the lock, as in Be): the lock is
	// released and the loop ends soon. The looper then deletes itself; one
	// that never ran is deleted at once.
	virtual void Quit();
	// Asked on B_QUIT_REQUESTED; true lets the looper quit.
	virtual bool QuitRequested();

	// Recursive; false when the looper is gone or going.
	bool Lock();
	void Unlock();
	// True when the calling thread holds the lock.
	bool IsLocked() const;

	// Each posts a copy; the caller keeps what it passed. A NULL handler
	// means the looper itself. B_BAD_VALUE once the looper is gone.
	status_t PostMessage(uint32 command);
	status_t PostMessage(BMessage* message);
	status_t PostMessage(
		uint32 command, BHandler* handler, BHandler* replyTo = NULL);
	status_t PostMessage(
		BMessage* message, BHandler* handler, BHandler* replyTo = NULL);

	// Handles B_QUIT_REQUESTED for the looper itself; everything else goes to
	// the handler's MessageReceived.
	virtual void DispatchMessage(BMessage* message, BHandler* handler);

	// The message being dispatched, NULL outside a dispatch.
	BMessage* CurrentMessage() const;
	thread_id Thread() const;

	// Handlers that receive messages in this looper.
	void AddHandler(BHandler* handler);
	bool RemoveHandler(BHandler* handler);

protected:
	// Called in the looper's thread, locked: once before the first message
	// and after every dispatched message. Windows paint and present here.
	virtual void LoopStep();
	// Runs the loop on the calling thread until Quit(); used by Run() and by
	// BApplication on the main thread.
	void RunLoop();
	// Whether the loop deletes the looper when it ends (BApplication: no).
	void SetDeleteOnQuit(bool deleteOnQuit);
	bool IsQuitting() const;

private:
	friend class BPrivate::LooperList;

	void Loop();
	void EndLoop(int32 activity);
	void Terminate();
	void ReleaseAllLocks();
	bool OwnsHandler(BHandler* handler) const;

	std::unique_ptr<BPrivate::MessageQueue> fQueue;
	std::recursive_mutex fLock;
	std::atomic<std::thread::id> fOwner;
	int32 fLockCount;
	std::atomic<int32> fLockWaiters;
	std::atomic<bool> fTerminated;
	std::atomic<bool> fQuitting;
	std::atomic<bool> fQuitCounted;
	std::atomic<bool> fRunning;
	std::atomic<bool> fLoopEnded = false; // its thread deletes it
	std::atomic<thread_id> fThread;
	bool fDeleteOnQuit;
	BMessage* fCurrentMessage;
	std::vector<BHandler*> fHandlers;
};

#endif
