#include "HeadlessApp.h"

#include "PngWriter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

HeadlessApp::HeadlessApp(bool run, const char* signature) :
	fDisplay(BPrivate::HeadlessDisplay::Install()),
	fApp(std::make_unique<BApplication>(signature))
{
	// The display outlives the case before, whose store is gone: its keys
	// are read from the store this case has.
	fDisplay.KeymapChanged();
	if (!run)
		return;
	std::promise<void> ended;
	fEnded = ended.get_future();
	fRunner = std::thread([this, ended = std::move(ended)]() mutable {
		fApp->Run();
		ended.set_value();
	});
}

HeadlessApp::~HeadlessApp()
{
	if (fRunner.joinable()) {
		if (fApp->Lock())
			fApp->Quit();
		// A window that does not quit (an alert nobody answered) would hold
		// the case until ctest's timeout: the case fails now, saying so.
		if (fEnded.wait_for(std::chrono::seconds(10))
			!= std::future_status::ready) {
			fprintf(stderr,
				"HeadlessApp: the application did not end within 10 s; %zu"
				" window(s) still open (an alert nobody answered?)\n",
				fDisplay.Windows().size());
			_exit(1);
		}
		fRunner.join();
	}
	fApp.reset();
}

bool
HeadlessApp::WaitIdle(int32 timeoutMs)
{
	return fDisplay.WaitAllIdle(timeoutMs);
}

bool
HeadlessApp::PressKey(
	BPrivate::display_window_id id, uint32 key, uint32 heldKey, int32 times)
{
	if (heldKey != 0)
		fDisplay.KeyDown(id, heldKey);
	// The bound is each press's: a press may turn a page of glyphs, and a
	// case may turn eighty of them.
	bool idle = true;
	for (int32 i = 0; i < times && idle; i++) {
		fDisplay.PressKey(id, key);
		idle = WaitIdle();
	}
	if (heldKey != 0)
		fDisplay.KeyUp(id, heldKey);
	return WaitIdle() && idle;
}

bool
HeadlessApp::WithWindow(
	BPrivate::display_window_id id, const std::function<void(BWindow*)>& action)
{
	BLooper* looper = fDisplay.LooperOf(id);
	// The action runs with the window locked, and not at all when false is returned.
	if (looper == nullptr || !looper->Lock())
		return false;
	action(static_cast<BWindow*>(looper));
	looper->Unlock();
	return true;
}

std::string
HeadlessApp::SaveScreenshot(BPrivate::display_window_id id, const char* name)
{
	const char* build = getenv("ZORVEL_BUILD_DIR");
	std::filesystem::path folder =
		std::filesystem::path(build != nullptr ? build : ".") / "screenshots";
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	const std::string path = (folder / (std::string(name) + ".png")).string();
	return BPrivate::WritePng(fDisplay.Snapshot(id), path.c_str()) == B_OK
		? path
		: "";
}
