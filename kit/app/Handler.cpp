/*
 * Gives a handler its name and its place in a chain, along which unhandled messages travel until a
 * handler has no next one.
 */
#include <Handler.h>

#include <Message.h>

// A NULL name is stored as "", so Name() does not return NULL.
BHandler::BHandler(const char* name) :
	fName(name != NULL ? name : ""),
	fLooper(NULL),
	fNextHandler(NULL)
{
}

BHandler::~BHandler() = default;

void
BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != NULL)
		fNextHandler->MessageReceived(message);
}

BLooper*
BHandler::Looper() const
{
	return fLooper;
}

const char*
BHandler::Name() const
{
	return fName.c_str();
}

void
BHandler::SetName(const char* name)
{
	fName = name != NULL ? name : "";
}

void
BHandler::SetNextHandler(BHandler* handler)
{
	fNextHandler = handler;
}

BHandler*
BHandler::NextHandler() const
{
	return fNextHandler;
}
