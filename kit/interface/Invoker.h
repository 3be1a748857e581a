// BInvoker: a message and the target it is posted to. A target set to a view
// reaches that view's window; a view that does not handle the message hands
// it on to its window's MessageReceived.
#ifndef _INVOKER_H
#define _INVOKER_H

#include <SupportDefs.h>

class BHandler;
class BLooper;
class BMessage;

class BInvoker {
public:
	BInvoker();
	// Takes ownership of `message`.
	BInvoker(BMessage* message, const BHandler* handler,
		const BLooper* looper = NULL);
	// Deletes its message.
	virtual ~BInvoker();

	BInvoker(const BInvoker&) = delete;
	BInvoker& operator=(const BInvoker&) = delete;

	// Takes ownership; the old message is deleted.
	virtual status_t SetMessage(BMessage* message);
	BMessage* Message() const;
	uint32 Command() const;

	// A handler, a looper, or both (then the handler must belong to it).
	virtual status_t SetTarget(
		const BHandler* handler, const BLooper* looper = NULL);
	BHandler* Target(BLooper** looper = NULL) const;

	// Posts a copy of `message` (or of the invoker's message) to the
	// target's looper with the target as its handler.
	virtual status_t Invoke(BMessage* message = NULL);

protected:
	// `message` (or else the invoker's own) as Be's controls post it:
	// stamped with "when" and "source". B_BAD_VALUE when there is none.
	status_t StampedCopy(
		BMessage* message, const void* source, BMessage* copy) const;

private:
	BLooper* TargetLooper() const;

	BMessage* fMessage;
	BHandler* fHandler;
	BLooper* fLooper;
};

#endif
