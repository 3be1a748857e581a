// BApplication: the application's own looper, run on the main thread, and
// the list of its windows.
#ifndef _APPLICATION_H
#define _APPLICATION_H

#include <Looper.h>

class BWindow;

class BApplication : public BLooper {
public:
	BApplication(const char* signature);
	virtual ~BApplication();

	// Runs the loop on the calling thread; returns when the application has
	// quit and every window is gone (windows still open then are quit).
	thread_id Run() override;
	void Quit() override;
	// Asks every window, newest last, to quit; true when all agreed (and
	// were told to quit).
	bool QuitRequested() override;

	// The live windows in creation order; NULL past the end.
	BWindow* WindowAt(int32 index) const;
	int32 CountWindows() const;

	const char* Signature() const;

private:
	bool QuitAllWindows(bool force);

	std::string fSignature;
};

extern BApplication* be_app;

#endif
