// Presenting on a real X server: only the presented rectangles change on
// screen, through shared memory (MIT-SHM) where the server offers it and
// can reach it, through XPutImage where it lacks the extension or refuses
// the segment (a server in another IPC namespace, as in a container).
#include <gtest/gtest.h>

#include "X11Display.h"
#include "common/ScopedEnvironment.h"
#include "common/WaitUntil.h"
#include "common/XvfbServer.h"
#include "render/ScopedScale.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/syscall.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

using BPrivate::Framebuffer;
using BPrivate::PixelRect;
using BPrivate::PixelRegion;

namespace {

constexpr uint32 kRed = 0xffff0000, kBlue = 0xff0000ff, kGreen = 0xff00ff00;
const PixelRect kLeftPart{20, 10, 50, 30}, kRightPart{60, 40, 90, 60};

struct Server {
	const char* what;
	std::vector<std::string> extraArgs;
	bool ownIpcNamespace;
	bool shares;
};

void
PrintTo(const Server& server, std::ostream* stream)
{
	*stream << server.what;
}

class X11PresentTest : public ::testing::TestWithParam<Server> {
protected:
	void SetUp() override
	{
		fServer = std::make_unique<XvfbServer>(
			GetParam().extraArgs, GetParam().ownIpcNamespace);
		if (fServer->Name().empty() && GetParam().ownIpcNamespace)
			GTEST_SKIP() << "no IPC namespace of its own here";
		ASSERT_FALSE(fServer->Name().empty());
		fViewer = XOpenDisplay(fServer->Name().c_str());
		ASSERT_NE(fViewer, nullptr);
		std::string error;
		fDisplay = BPrivate::X11Display::Open(fServer->Name().c_str(), &error);
		ASSERT_NE(fDisplay, nullptr) << error;
		BPrivate::DisplayWindowSpec spec;
		spec.frame = BRect(10, 10, 109, 79);
		spec.title = "Present";
		fId = fDisplay->OpenWindow(spec);
		fDisplay->ShowWindow(fId, true);
		ASSERT_TRUE(WaitUntil([&] { return (fWindow = FindWindow()) != 0; }));
	}

	void TearDown() override
	{
		fDisplay.reset();
		if (fViewer != nullptr)
			XCloseDisplay(fViewer);
	}

	// The window is a child of the root: there is no window manager.
	::Window FindWindow()
	{
		::Window root, parent, *children = nullptr;
		unsigned count = 0;
		::Window found = 0;
		XQueryTree(fViewer, DefaultRootWindow(fViewer), &root, &parent,
			&children, &count);
		for (unsigned i = 0; i < count && found == 0; i++) {
			char* name = nullptr;
			XWindowAttributes attributes;
			if (XFetchName(fViewer, children[i], &name) && name != nullptr
				&& std::string(name) == "Present"
				&& XGetWindowAttributes(fViewer, children[i], &attributes)
				&& attributes.map_state == IsViewable)
				found = children[i];
			XFree(name);
		}
		XFree(children);
		return found;
	}

	uint32 ScreenPixel(int x, int y)
	{
		XImage* image =
			XGetImage(fViewer, fWindow, x, y, 1, 1, AllPlanes, ZPixmap);
		if (image == nullptr)
			return 0;
		const uint32 pixel = 0xff000000 | XGetPixel(image, 0, 0);
		XDestroyImage(image);
		return pixel;
	}

	void Present(uint32 colour, const std::vector<PixelRect>& rects)
	{
		for (int32 y = 0; y < fBuffer.Height(); y++)
			std::fill_n(fBuffer.Row(y), fBuffer.Width(), colour);
		PixelRegion region;
		for (const PixelRect& rect : rects)
			region.Include(rect);
		fDisplay->Present(fId, fBuffer, region);
	}

	std::unique_ptr<XvfbServer> fServer;
	Display* fViewer = nullptr;
	std::unique_ptr<BPrivate::X11Display> fDisplay;
	BPrivate::display_window_id fId = BPrivate::kNoDisplayWindow;
	::Window fWindow = 0;
	Framebuffer fBuffer{100, 70};
};

TEST_P(X11PresentTest, PutsOnlyThePresentedRectangles)
{
	Present(kRed, {fBuffer.Bounds()});
	ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(99, 69) == kRed; }));

	Present(kBlue, {kLeftPart, kRightPart});
	ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(89, 59) == kBlue; }));
	struct Probe {
		int x, y;
		uint32 colour;
	} const probes[] = {{20, 10, kBlue}, {49, 29, kBlue}, {60, 40, kBlue},
		{50, 29, kRed}, {19, 10, kRed}, {55, 35, kRed}, {0, 0, kRed},
		{99, 69, kRed}};
	for (const Probe& probe : probes) {
		EXPECT_EQ(ScreenPixel(probe.x, probe.y), probe.colour)
			<< probe.x << ", " << probe.y;
	}
	EXPECT_EQ(fDisplay->PresentsThroughSharedMemory(), GetParam().shares);
}

// Presents that come faster than the server reads the segment wait for it;
// the last picture is the one that stays.
TEST_P(X11PresentTest, TheLastOfManyQuickPresentsStays)
{
	for (int i = 0; i < 50; i++)
		Present(i % 2 == 0 ? kRed : kBlue, {fBuffer.Bounds()});
	Present(kGreen, {kLeftPart});
	ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(20, 10) == kGreen; }));
	EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(99, 69) == kBlue; }));
	EXPECT_EQ(ScreenPixel(50, 30), kBlue);
	EXPECT_EQ(fDisplay->PresentsThroughSharedMemory(), GetParam().shares);
}

// Only what differs from the last put is sent, except where the server
// lost its picture: a window mapped again shows all of it again.
TEST_P(X11PresentTest, AWindowMappedAgainIsPutWhole)
{
	Present(kRed, {fBuffer.Bounds()});
	ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(99, 69) == kRed; }));
	Present(kRed, {fBuffer.Bounds()});
	XUnmapWindow(fViewer, fWindow);
	XMapWindow(fViewer, fWindow);
	XSync(fViewer, False);
	EXPECT_TRUE(WaitUntil([&] {
		return ScreenPixel(0, 0) == kRed && ScreenPixel(99, 69) == kRed;
	}));
}

// Whether a thread of this process waits to write to the server: xcb
// waits in poll() on the one descriptor of its connection (the display's
// own loop polls three).
bool
AThreadWaitsToWrite()
{
	for (const auto& task :
		std::filesystem::directory_iterator("/proc/self/task")) {
		std::ifstream syscall(task.path() / "syscall");
		long number = -1;
		std::string fds;
		std::string count;
		if (syscall >> number >> fds >> count && number == SYS_poll
			&& count == "0x1")
			return true;
	}
	return false;
}

// A put that the server is slow to take (here: a stopped server, and a
// picture larger than the connection's buffer) holds no other window's
// present: only the copy into what is sent is made under the lock.
TEST_P(X11PresentTest, AStalledPutHoldsNoOtherWindowsPresent)
{
	BPrivate::DisplayWindowSpec spec;
	spec.frame = BRect(0, 100, 1399, 999);
	spec.title = "Large";
	const BPrivate::display_window_id large = fDisplay->OpenWindow(spec);
	fDisplay->ShowWindow(large, true);
	Framebuffer picture(1400, 900);
	Present(kRed, {fBuffer.Bounds()});
	ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(99, 69) == kRed; }));

	ASSERT_EQ(0, kill(fServer->Pid(), SIGSTOP));
	struct Resume {
		pid_t server;
		~Resume() { kill(server, SIGCONT); }
	} resume{fServer->Pid()};
	for (int32 y = 0; y < picture.Height(); y++)
		std::fill_n(picture.Row(y), picture.Width(), kBlue);
	fDisplay->Present(large, picture, PixelRegion(picture.Bounds()));
	if (!GetParam().shares) {
		ASSERT_TRUE(WaitUntil(AThreadWaitsToWrite)) << "the put never stalled";
	}

	auto present = std::async(
		std::launch::async, [&] { Present(kGreen, {fBuffer.Bounds()}); });
	EXPECT_EQ(
		present.wait_for(std::chrono::seconds(5)), std::future_status::ready);
	kill(fServer->Pid(), SIGCONT);
	EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(99, 69) == kGreen; }));
}

// The window manager's work area of the current desktop (_NET_WORKAREA,
// here the second desktop's, below a 30-pixel panel) bounds the scale a
// window is shown at.
TEST(X11WorkArea, BoundsTheScaleOfAWindow)
{
	XvfbServer server;
	ASSERT_FALSE(server.Name().empty());
	Display* viewer = XOpenDisplay(server.Name().c_str());
	ASSERT_NE(viewer, nullptr);
	const long areas[] = {0, 0, 1280, 1024, 0, 30, 1280, 570};
	const long current = 1;
	XChangeProperty(viewer, DefaultRootWindow(viewer),
		XInternAtom(viewer, "_NET_WORKAREA", False), XA_CARDINAL, 32,
		PropModeReplace, (const unsigned char*)areas, 8);
	XChangeProperty(viewer, DefaultRootWindow(viewer),
		XInternAtom(viewer, "_NET_CURRENT_DESKTOP", False), XA_CARDINAL, 32,
		PropModeReplace, (const unsigned char*)&current, 1);
	XSync(viewer, False);

	ScopedEnvironment scale("ZORVEL_SCALE", "2");
	// Back to 1 after the case: the display sets the program's scale.
	ScopedScale back(1);
	std::string error;
	std::unique_ptr<BPrivate::X11Display> display =
		BPrivate::X11Display::Open(server.Name().c_str(), &error);
	ASSERT_NE(display, nullptr) << error;
	// At 2, a frame ending at Be row 249 ends at pixel row 500; one ending
	// at 320, at 642: past the area's bottom at 600.
	EXPECT_EQ(display->ScaleToFit(BRect(20, 20, 400, 249)), 2);
	EXPECT_EQ(display->ScaleToFit(BRect(20, 20, 400, 320)), 1);
	EXPECT_EQ(display->ScaleToFit(BRect(20, 20, 700, 200)), 1);
	display.reset();
	XCloseDisplay(viewer);
}

INSTANTIATE_TEST_SUITE_P(Servers, X11PresentTest,
	::testing::Values(Server{"SharedMemory", {}, false, true},
		Server{"NoExtension", {"-extension", "MIT-SHM"}, false, false},
		Server{"SegmentOutOfReach", {}, true, false}),
	[](const ::testing::TestParamInfo<Server>& param) {
		return std::string(param.param.what);
	});

} // namespace
