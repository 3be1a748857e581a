#include <Application.h>

#include <Message.h>

#include "ApplicationEnd.h"
#include "LooperList.h"
#include "SpareThreads.h"

using BPrivate::LooperList;

BApplication* be_app = NULL;

BApplication::BApplication(const char* signature) :
	BLooper(signature),
	fSignature(signature != NULL ? signature : "")
{
	SetDeleteOnQuit(false);
	be_app = this;
	// Made now, while the display connects: the display's thread, the first
	// window's and the one that reads the fonts.
	BPrivate::SpareThreads::Prepare(3);
}

BApplication::~BApplication()
{
	QuitAllWindows(true);
	if (be_app == this)
		be_app = NULL;
	BPrivate::RunApplicationEndHook();
}

thread_id
BApplication::Run()
{
	RunLoop();
	QuitAllWindows(true);
	return Thread();
}

void
BApplication::Quit()
{
	BLooper::Quit();
}

bool
BApplication::QuitRequested()
{
	return QuitAllWindows(false);
}

BWindow*
BApplication::WindowAt(int32 index) const
{
	return LooperList::Default().WindowAt(index);
}

int32
BApplication::CountWindows() const
{
	return LooperList::Default().CountWindows();
}

const char*
BApplication::Signature() const
{
	return fSignature.c_str();
}

// Asks each window in turn (under its lock) and quits those that agree;
// with `force` every window is quit without asking. Then waits until the
// windows told to quit are gone.
bool
BApplication::QuitAllWindows(bool force)
{
	for (BLooper* window : LooperList::Default().WindowLoopers()) {
		if (!window->Lock())
			continue;
		if (!force && !window->QuitRequested()) {
			window->Unlock();
			return false;
		}
		window->Quit();
	}
	if (force)
		LooperList::Default().WaitForNoWindows();
	return true;
}
