#include "HeadlessApp.h"

#include "PngWriter.h"

#include <cstdlib>
#include <filesystem>

HeadlessApp::HeadlessApp(bool run, const char* signature) :
	fDisplay(BPrivate::HeadlessDisplay::Install()),
	fApp(std::make_unique<BApplication>(signature))
{
	if (run)
		fRunner = std::thread([this] { fApp->Run(); });
}

HeadlessApp::~HeadlessApp()
{
	if (fRunner.joinable()) {
		if (fApp->Lock())
			fApp->Quit();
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
	for (int32 i = 0; i < times; i++)
		fDisplay.PressKey(id, key);
	if (heldKey != 0)
		fDisplay.KeyUp(id, heldKey);
	return WaitIdle();
}

bool
HeadlessApp::WithWindow(
	BPrivate::display_window_id id, const std::function<void(BWindow*)>& action)
{
	BLooper* looper = fDisplay.LooperOf(id);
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
