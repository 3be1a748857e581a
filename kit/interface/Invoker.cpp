/*
 * Keeps a message and a target, and works out the looper only when it is asked for. A view can
 * therefore be made the target before it is attached; until it has a window, Invoke gives
 * B_BAD_VALUE.
 */
#include "Invoker.h"

#include <Looper.h>
#include <Message.h>
#include <OS.h>
#include <View.h>
#include <Window.h>

BInvoker::BInvoker() :
	fMessage(NULL),
	fHandler(NULL),
	fLooper(NULL)
{
}

BInvoker::BInvoker(
	BMessage* message, const BHandler* handler, const BLooper* looper) :
	fMessage(message),
	fHandler(NULL),
	fLooper(NULL)
{
	// Inside a constructor this virtual call runs BInvoker's own version, not a subclass's
	// override.
	SetTarget(handler, looper);
}

BInvoker::~BInvoker()
{
	delete fMessage;
}

status_t
BInvoker::SetMessage(BMessage* message)
{
	// Setting the message that is already held must not free it.
	if (message != fMessage)
		delete fMessage;
	fMessage = message;
	return B_OK;
}

BMessage*
BInvoker::Message() const
{
	return fMessage;
}

uint32
BInvoker::Command() const
{
	return fMessage != NULL ? fMessage->what : 0;
}

status_t
BInvoker::SetTarget(const BHandler* handler, const BLooper* looper)
{
	fHandler = const_cast<BHandler*>(handler);
	fLooper = const_cast<BLooper*>(looper);
	return B_OK;
}

BHandler*
BInvoker::Target(BLooper** looper) const
{
	if (looper != NULL)
		*looper = TargetLooper();
	return fHandler;
}

BLooper*
BInvoker::TargetLooper() const
{
	// An explicit looper wins over the handler's own; with neither set the result is NULL.
	if (fLooper != NULL || fHandler == NULL)
		return fLooper;
	if (BLooper* looper = dynamic_cast<BLooper*>(fHandler))
		return looper;
	// A view belongs to its window's looper once it is attached.
	if (BView* view = dynamic_cast<BView*>(fHandler))
		return view->Window();
	return fHandler->Looper();
}

status_t
BInvoker::Invoke(BMessage* message)
{
	if (message == NULL)
		message = fMessage;
	BLooper* looper = TargetLooper();
	if (message == NULL || looper == NULL)
		return B_BAD_VALUE;
	// The handler is NULL here when only a looper was set.
	return looper->PostMessage(message, fHandler);
}

status_t
BInvoker::StampedCopy(
	BMessage* message, const void* source, BMessage* copy) const
{
	if (message == NULL)
		message = fMessage;
	if (message == NULL)
		return B_BAD_VALUE;
	*copy = *message;
	// The stamps go on the copy, so the invoker's own message stays unstamped for its next use.
	copy->AddInt64("when", system_time());
	copy->AddPointer("source", source);
	return B_OK;
}
