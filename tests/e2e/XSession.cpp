/*
 * Gives a test its own X display: it starts Xvfb and openbox, launches programs there, finds their
 * windows, sends them input and reads their pixels back. The constructor goes from server to
 * connection to window manager, as each step needs the one before, and StopAll takes them down
 * again. Programs run by Start and Run find the display through Environment, while window queries,
 * key events and captures go over fConnection. X reports most changes late, so the code polls with
 * WaitUntil instead of trusting that a request has taken effect.
 */
#include "XSession.h"

#include "common/PngWriter.h"
#include "common/PrivateCompiledKeymaps.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace {

const int kStartTimeoutMs = 10000;

// Test and benchmark binaries live in <build>/bin.
std::string
BuildDir()
{
	const char* dir = getenv("ZORVEL_BUILD_DIR");
	if (dir != nullptr)
		return dir;
	// A binary at /work/build/bin/tests gives /work/build: the first parent_path drops the file
	// name, the second drops bin.
	return std::filesystem::read_symlink("/proc/self/exe")
		.parent_path()
		.parent_path()
		.string();
}

// Reads the display number Xvfb writes on its -displayfd.
std::string
ReadDisplayNumber(int fd)
{
	std::string number;
	auto end = std::chrono::steady_clock::now()
		+ std::chrono::milliseconds(kStartTimeoutMs);
	// A read may bring only part of the number, so the newline marks its end. The deadline covers
	// the whole loop, not each poll.
	while (number.empty() || number.back() != '\n') {
		pollfd ready = {fd, POLLIN, 0};
		auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
			end - std::chrono::steady_clock::now())
						.count();
		if (left <= 0 || poll(&ready, 1, left) <= 0)
			throw std::runtime_error("Xvfb did not report its display");
		char buffer[16];
		ssize_t got = read(fd, buffer, sizeof(buffer));
		// Zero means end of file, which comes only once every write end is closed; StartServer
		// therefore closes its own copy before calling this.
		if (got <= 0)
			throw std::runtime_error("Xvfb ended before it was ready");
		number.append(buffer, got);
	}
	number.pop_back();
	return number;
}

// Polls every 10 ms. The condition is tested before the clock, so it runs at least once even with
// a timeout of 0, and a slow condition can overrun the limit.
template <typename Condition>
bool
WaitUntil(Condition condition, int timeoutMs)
{
	auto end =
		std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	while (!condition()) {
		if (std::chrono::steady_clock::now() >= end)
			return false;
		SleepMs(10);
	}
	return true;
}

// The items of a window property (32-bit items come as longs); none when
// the window has no such property.
template <typename Item>
std::vector<Item>
ReadProperty(Display* display, Window window, const char* name, Atom type)
{
	Atom actualType;
	int format;
	unsigned long count;
	unsigned long after;
	unsigned char* data = nullptr;
	std::vector<Item> items;
	// Item has to match the property's format: char for 8-bit items, long for 32-bit ones. The
	// length 4096 counts 32-bit units, so at most 16384 bytes of the property are read. A property
	// of another type than the one asked for yields a count of 0 and so an empty result.
	if (XGetWindowProperty(display, window, XInternAtom(display, name, False),
			0, 4096, False, type, &actualType, &format, &count, &after, &data)
			== Success
		&& data != nullptr)
		items.assign((const Item*)data, (const Item*)data + count);
	if (data != nullptr)
		XFree(data);
	return items;
}

std::string
WindowArgument(Window window)
{
	return std::to_string(window);
}

} // namespace

XSession::XSession(const std::string& screen) :
	fConnection(nullptr),
	fLogCount(0)
{
	std::string pattern =
		(std::filesystem::temp_directory_path() / "zorvel-e2e-XXXXXX").string();
	if (mkdtemp(pattern.data()) == nullptr)
		throw std::runtime_error("cannot make a log folder");
	// Set before anything starts, because LogPrefix builds the path of each program's log files
	// from it.
	fLogDir = pattern;
	// The destructor doesn't run for an object whose constructor throws, so whatever was already
	// started is taken down here.
	try {
		StartServer(screen);
		// Windows come and go while the test walks the tree.
		XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
		fConnection = XOpenDisplay(fDisplayName.c_str());
		if (fConnection == nullptr)
			throw std::runtime_error("cannot open display " + fDisplayName);
		// Without auto-repeat, a key held between KeyDown and KeyUp gives one press however long
		// the test takes.
		if (Run({"xset", "r", "off"}).status != 0)
			throw std::runtime_error("xset r off failed");
		StartWindowManager();
	} catch (...) {
		StopAll();
		throw;
	}
}

XSession::~XSession()
{
	StopAll();
}

// Clients go before the server: Xlib ends the whole process when it finds its connection broken,
// so fConnection must be closed while Xvfb still runs. The log folder goes last, after the
// programs that write to it.
void
XSession::StopAll()
{
	fPrograms.clear();
	if (fConnection != nullptr)
		XCloseDisplay(fConnection);
	fConnection = nullptr;
	fWindowManager.reset();
	fServer.reset();
	// The error_code overload reports failures without throwing, which matters in a destructor and
	// keeps the constructor's original exception intact.
	std::error_code ignored;
	std::filesystem::remove_all(fLogDir, ignored);
}

void
XSession::StartServer(const std::string& screen)
{
	int fds[2];
	if (pipe2(fds, O_CLOEXEC) != 0)
		throw std::runtime_error("cannot make a pipe");
	// With -displayfd the server picks a free display number itself, so sessions can run side by
	// side. It writes to descriptor 3, the role meant for fds[1]. The -noreset option keeps it
	// from resetting when its last client leaves.
	fServer = std::make_unique<ChildProcess>(
		std::vector<std::string>{"Xvfb", "-displayfd", "3", "-screen", "0",
			screen, "-noreset", "-nolisten", "tcp"},
		Environment(), LogPrefix("Xvfb"), "", fds[1], PrivateCompiledKeymaps);
	close(fds[1]);
	try {
		fDisplayName = ReadDisplayNumber(fds[0]);
		// Turns the bare number into a display name: "99" becomes ":99".
		fDisplayName.insert(0, 1, ':');
	} catch (...) {
		close(fds[0]);
		throw;
	}
	close(fds[0]);
}

void
XSession::StartWindowManager()
{
	// Its log and session files go with the session's, not into the
	// user's ~/.cache.
	fWindowManager = std::make_unique<ChildProcess>(
		std::vector<std::string>{"openbox", "--sm-disable"},
		Environment({"XDG_CACHE_HOME=" + fLogDir + "/cache"}),
		LogPrefix("openbox"));
	// Two waits in sequence, each with its own limit; probing starts only after the manager has
	// announced itself.
	if (!WaitUntil([this] { return WindowManagerRunning(); }, kStartTimeoutMs)
		|| !WindowManagerMapsWindows())
		throw std::runtime_error("openbox did not start");
}

// An EWMH window manager announces itself on the root window.
bool
XSession::WindowManagerRunning()
{
	return ReadProperty<long>(fConnection, DefaultRootWindow(fConnection),
			   "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
			   .size()
		== 1;
}

// The window manager announces itself before it handles map requests, and
// a window mapped in between stays unmapped for good. So map probe windows
// until the manager shows one.
bool
XSession::WindowManagerMapsWindows()
{
	// Each round maps a new probe and gives it 200 ms; the outer wait repeats this until one is
	// shown or the start timeout passes.
	return WaitUntil(
		[this] {
			Window probe = XCreateSimpleWindow(fConnection,
				DefaultRootWindow(fConnection), 0, 0, 10, 10, 0, 0, 0);
			XMapWindow(fConnection, probe);
			XSync(fConnection, False);
			bool shown = WaitUntil(
				[&] {
					XWindowAttributes attributes;
					// IsViewable also requires every ancestor to be mapped, so a probe inside a
					// frame counts only once the frame is shown.
					return XGetWindowAttributes(fConnection, probe, &attributes)
						&& attributes.map_state == IsViewable;
				},
				200);
			XDestroyWindow(fConnection, probe);
			XSync(fConnection, False);
			return shown;
		},
		kStartTimeoutMs);
}

// Copies this process's environment without the variables set anew below or in extra, so that no
// name appears twice with an old value.
std::vector<std::string>
XSession::Environment(const std::vector<std::string>& extra) const
{
	std::vector<std::string> environment;
	auto replaced = [&](const std::string& entry) {
		// The name keeps its equals sign, so "PATH=" can't match a longer name such as
		// "PATH_INFO=".
		std::string name = entry.substr(0, entry.find('=') + 1);
		for (const std::string& other : extra) {
			if (other.rfind(name, 0) == 0)
				return true;
		}
		// The scale variables are dropped without a replacement: the user's own setting doesn't
		// reach the programs unless a caller passes one in extra.
		return name == "DISPLAY=" || name == "PATH=" || name == "ZORVEL_SCALE="
			|| name == "GDK_SCALE=";
	};
	for (char** entry = environ; *entry != nullptr; entry++) {
		if (!replaced(*entry))
			environment.push_back(*entry);
	}
	const char* path = getenv("PATH");
	// The build's bin folder comes first, so its programs win over installed ones of the same
	// name.
	environment.push_back("PATH=" + BuildDir()
		+ "/bin:" + (path != nullptr ? path : "/usr/bin:/bin"));
	// Still empty while Xvfb itself is being started, which then gets no DISPLAY.
	if (!fDisplayName.empty())
		environment.push_back("DISPLAY=" + fDisplayName);
	environment.insert(environment.end(), extra.begin(), extra.end());
	return environment;
}

// The counter keeps repeated runs of one program apart. The session's first three prefixes end in
// 0-Xvfb, 1-xset and 2-openbox; a program given by path contributes only its file name.
std::string
XSession::LogPrefix(const std::string& name)
{
	return fLogDir + "/" + std::to_string(fLogCount++) + "-"
		+ std::filesystem::path(name).filename().string();
}

// The program is kept in fPrograms until StopAll clears it, so the returned reference must not be
// used after that. An empty argv throws from at(0).
ChildProcess&
XSession::Start(const std::vector<std::string>& argv,
	const std::vector<std::string>& environment)
{
	return fPrograms.emplace_back(
		argv, Environment(environment), LogPrefix(argv.at(0)));
}

// Unlike Start, this waits for the program and keeps it only for the length of the call. The
// output is collected after the wait.
RunResult
XSession::Run(const std::vector<std::string>& argv, const std::string& input,
	int timeoutMs)
{
	std::string prefix = LogPrefix(argv.at(0));
	std::string inputPath;
	if (!input.empty()) {
		inputPath = prefix + ".in";
		// The temporary stream is closed at the end of this statement, so the input is fully
		// written before the program starts.
		std::ofstream(inputPath, std::ios::binary) << input;
	}
	ChildProcess process(argv, Environment(), prefix, inputPath);
	RunResult result;
	result.status = process.Wait(timeoutMs);
	result.output = process.Output();
	result.errors = process.Errors();
	return result;
}

// Prefers the UTF-8 title and falls back to the older property; a window with neither gives an
// empty string.
std::string
XSession::TitleOf(Window window)
{
	std::vector<char> title = ReadProperty<char>(fConnection, window,
		"_NET_WM_NAME", XInternAtom(fConnection, "UTF8_STRING", False));
	if (title.empty())
		title = ReadProperty<char>(fConnection, window, "WM_NAME", XA_STRING);
	return std::string(title.begin(), title.end());
}

std::vector<std::string>
XSession::WindowStates(Window window)
{
	std::vector<std::string> names;
	for (long atom :
		ReadProperty<long>(fConnection, window, "_NET_WM_STATE", XA_ATOM)) {
		char* name = XGetAtomName(fConnection, atom);
		names.push_back(name);
		XFree(name);
	}
	return names;
}

// Depth first, newest (topmost) child first; only mapped windows count.
Window
XSession::FindWindow(Window parent, const std::string& title)
{
	Window root;
	Window up;
	Window* children = nullptr;
	unsigned int count = 0;
	// Fails when the window has gone since its parent was listed; that counts as not found.
	if (!XQueryTree(fConnection, parent, &root, &up, &children, &count))
		return 0;
	Window found = 0;
	// XQueryTree lists children from bottom to top, so the index runs down: with a count of 3 it
	// visits 2, 1, 0.
	for (unsigned int i = count; i-- > 0 && found == 0;) {
		XWindowAttributes attributes;
		if (!XGetWindowAttributes(fConnection, children[i], &attributes)
			|| attributes.map_state != IsViewable)
			continue;
		// The title must match exactly. A match ends the search without looking at the window's
		// own children.
		found = TitleOf(children[i]) == title ? children[i]
											  : FindWindow(children[i], title);
	}
	if (children != nullptr)
		XFree(children);
	return found;
}

// Returns 0 on timeout instead of throwing, so the caller has to check the result.
Window
XSession::WaitForWindow(const std::string& title, int timeoutMs)
{
	Window found = 0;
	WaitUntil(
		[&] {
			found = FindWindow(DefaultRootWindow(fConnection), title);
			return found != 0;
		},
		timeoutMs);
	return found;
}

// A window that is merely unmapped counts as gone too, since FindWindow skips it.
bool
XSession::WaitForNoWindow(const std::string& title, int timeoutMs)
{
	return WaitUntil(
		[&] { return FindWindow(DefaultRootWindow(fConnection), title) == 0; },
		timeoutMs);
}

WindowGeometry
XSession::Geometry(Window window)
{
	WindowGeometry geometry;
	XWindowAttributes attributes;
	if (!XGetWindowAttributes(fConnection, window, &attributes))
		return geometry;
	Window child;
	// The position in the attributes is relative to the parent, which may be the window manager's
	// frame. Translating the window's origin to the root gives its place on the screen.
	XTranslateCoordinates(fConnection, window, DefaultRootWindow(fConnection),
		0, 0, &geometry.x, &geometry.y, &child);
	geometry.width = attributes.width;
	geometry.height = attributes.height;
	return geometry;
}

Window
XSession::Focused()
{
	Window focus = 0;
	int revert;
	XGetInputFocus(fConnection, &focus, &revert);
	return focus;
}

// GTK gives the focus to a child of its top-level window, so a focus
// anywhere within the window counts.
bool
XSession::HasFocusWithin(Window window)
{
	Window focus = Focused();
	// None and PointerRoot are special focus values, not windows whose parents could be asked for.
	while (focus != window && focus != None && focus != PointerRoot) {
		Window root;
		Window parent = None;
		Window* children = nullptr;
		unsigned int count = 0;
		if (!XQueryTree(fConnection, focus, &root, &parent, &children, &count))
			return false;
		if (children != nullptr)
			XFree(children);
		// The climb ends below the root: from a focused child it goes to the top-level window,
		// then to its frame, then to None.
		focus = parent == root ? None : parent;
	}
	return focus == window;
}

// The request goes to the window manager, which may be busy (each change
// of the keyboard has it bind its keys anew): the wait is on the focus it
// gives, not on the request.
void
XSession::Activate(Window window)
{
	Run({"xdotool", "windowactivate", WindowArgument(window)});
	if (!WaitUntil([&] { return HasFocusWithin(window); }, kStartTimeoutMs))
		throw std::runtime_error(
			"window " + WindowArgument(window) + " did not get the focus");
}

// Whether the pointer at the window's point (x, y) is over the window: the
// window manager may not yet have taken away what covered it there, such as
// the frame of a window just closed.
bool
XSession::IsUnderPoint(Window window, int x, int y)
{
	const Window root = DefaultRootWindow(fConnection);
	int screenX, screenY;
	Window child;
	if (!XTranslateCoordinates(
			fConnection, window, root, x, y, &screenX, &screenY, &child))
		return false;
	// Walks down from the root, at each level into the child that contains the point. It stops at
	// the window itself, so the window's own children don't count as covering it. If something
	// else lies on top, the walk goes into that and ends elsewhere.
	Window under = root;
	int localX, localY;
	while (under != window
		&& XTranslateCoordinates(fConnection, root, under, screenX, screenY,
			&localX, &localY, &child)
		&& child != None)
		under = child;
	return under == window;
}

void
XSession::WaitUntilUnderPoint(Window window, int x, int y)
{
	if (!WaitUntil([&] { return IsUnderPoint(window, x, y); }, kStartTimeoutMs))
		throw std::runtime_error("window " + WindowArgument(window)
			+ " stays covered at " + std::to_string(x) + ", "
			+ std::to_string(y));
}

// The pointer's click goes to whatever lies under it, hence the wait first. x and y are relative
// to the window.
void
XSession::Click(Window window, int x, int y, int button)
{
	WaitUntilUnderPoint(window, x, y);
	Run({"xdotool", "mousemove", "--window", WindowArgument(window),
		std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

void
XSession::MovePointer(Window window, int x, int y)
{
	WaitUntilUnderPoint(window, x, y);
	Run({"xdotool", "mousemove", "--window", WindowArgument(window),
		std::to_string(x), std::to_string(y)});
}

// Takes a keycode, not a character, so the display's current keymap decides what is typed, and the
// event goes to the window with the focus. XSync returns once the server has handled the request.
void
XSession::KeyDown(unsigned keycode)
{
	XTestFakeKeyEvent(fConnection, keycode, True, CurrentTime);
	XSync(fConnection, False);
}

void
XSession::KeyUp(unsigned keycode)
{
	XTestFakeKeyEvent(fConnection, keycode, False, CurrentTime);
	XSync(fConnection, False);
}

void
XSession::PressKey(unsigned keycode)
{
	KeyDown(keycode);
	KeyUp(keycode);
}

// Only asks the window manager to close the window and doesn't wait for it to go; WaitForNoWindow
// can do that.
void
XSession::Close(Window window)
{
	Run({"wmctrl", "-i", "-c", WindowArgument(window)});
}

BPrivate::Framebuffer
XSession::Grab(Window window, int width, int height)
{
	BPrivate::Framebuffer picture(width, height);
	// The area must lie within the window and the window must be viewable, otherwise the server
	// refuses and the result is null.
	XImage* image =
		XGetImage(fConnection, window, 0, 0, width, height, AllPlanes, ZPixmap);
	if (image == nullptr)
		throw std::runtime_error("cannot read the window's pixels");
	for (int y = 0; y < height; y++) {
		uint32* row = picture.Row(y);
		// Sets the alpha byte to opaque, whatever the server left there: 0x00336699 becomes
		// 0xff336699.
		for (int x = 0; x < width; x++)
			row[x] = 0xff000000u | (uint32)XGetPixel(image, x, y);
	}
	XDestroyImage(image);
	return picture;
}

BPrivate::Framebuffer
XSession::Capture(Window window)
{
	WindowGeometry geometry = Geometry(window);
	return Grab(window, geometry.width, geometry.height);
}

namespace {

// Sizes are compared first, as the pixel comparison reads as many pixels from b as a has.
bool
SamePixels(const BPrivate::Framebuffer& a, const BPrivate::Framebuffer& b)
{
	return a.Width() == b.Width() && a.Height() == b.Height()
		&& std::equal(
			a.Data(), a.Data() + size_t(a.Width()) * a.Height(), b.Data());
}

// Blank means one colour throughout: the search looks for two neighbouring pixels that differ and
// reaches the end when there are none. An empty picture is blank too.
bool
IsBlank(const BPrivate::Framebuffer& picture)
{
	const uint32* end =
		picture.Data() + size_t(picture.Width()) * picture.Height();
	return std::adjacent_find(picture.Data(), end, std::not_equal_to<uint32>())
		== end;
}

} // namespace

// Settled means that two captures in a row, at least 50 ms apart, are equal, not blank and, if
// unlike is given, different from it. Passing the picture from before an action as unlike keeps
// the old content from being taken for the result.
BPrivate::Framebuffer
XSession::CaptureSettled(
	Window window, const BPrivate::Framebuffer* unlike, int timeoutMs)
{
	BPrivate::Framebuffer last = Capture(window);
	const bool settled = WaitUntil(
		[&] {
			SleepMs(50);
			BPrivate::Framebuffer again = Capture(window);
			const bool same = SamePixels(again, last) && !IsBlank(again)
				&& (unlike == nullptr || !SamePixels(again, *unlike));
			// Each capture is compared with the one just before it, so a change in content or size
			// simply starts the comparison anew.
			last = std::move(again);
			return same;
		},
		timeoutMs);
	if (!settled)
		throw std::runtime_error("the window's picture did not settle");
	return last;
}

BPrivate::Framebuffer
XSession::CaptureScreen()
{
	Window root = DefaultRootWindow(fConnection);
	return Grab(root, DisplayWidth(fConnection, DefaultScreen(fConnection)),
		DisplayHeight(fConnection, DefaultScreen(fConnection)));
}

// Writes to the build folder, not the log folder, so the picture outlasts the session. The name is
// given without its extension.
std::string
XSession::SaveScreenshot(
	const BPrivate::Framebuffer& picture, const std::string& name)
{
	std::filesystem::path dir =
		std::filesystem::path(BuildDir()) / "screenshots";
	std::filesystem::create_directories(dir);
	std::string path = (dir / (name + ".png")).string();
	if (BPrivate::WritePng(picture, path.c_str()) != B_OK)
		throw std::runtime_error("cannot write " + path);
	return path;
}

} // namespace e2e
