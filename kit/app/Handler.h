// BHandler: something that receives messages in a looper's thread.
#ifndef _HANDLER_H
#define _HANDLER_H

#include <SupportDefs.h>

#include <string>

class BLooper;
class BMessage;

class BHandler {
public:
	BHandler(const char* name = NULL);
	virtual ~BHandler();

	// A handler is known to its looper, and a view to its window, by
	// address: a copy would be a second object they do not know.
	BHandler(const BHandler&) = delete;
	BHandler& operator=(const BHandler&) = delete;

	// Passes the message on to the next handler; a message nobody handles
	// is dropped.
	virtual void MessageReceived(BMessage* message);

	BLooper* Looper() const;
	const char* Name() const;
	void SetName(const char* name);

	void SetNextHandler(BHandler* handler);
	BHandler* NextHandler() const;

private:
	friend class BLooper;

	std::string fName;
	BLooper* fLooper;
	BHandler* fNextHandler;
};

#endif
