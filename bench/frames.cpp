// Input to picture on an X server, side by side with peers: each turn is a
// click or a key sent through XTest, timed to the last drawing the server
// reports for the window through DAMAGE (FrameClock.h), p50 and p99 over
// many turns. Xvfb and openbox of the bench's own (e2e::XSession), a
// private keymap store; run in a private /tmp (the program takes its
// keymap backup there).
//
//   page turn     the picker's Next/Prev   gucharmap's Page Down/Page Up
//                 clicked, or pressed with
//                 Space (Tab to the button)
//   key to cell   the main window's grid   bare_window filling one cell
//   first frame   zorvel, backup included  bare_window's first fill, its
//                                          fill after the text's glyphs
//                                          (the floor of fontconfig's set-up)
//                                          and its first frame drawn on a
//                                          window thread (the floor of a
//                                          client with a display thread)
//   CJK page      the picker's Next from   gucharmap's Page Down from
//   first visit   page 27 on, and its      U+4E00 on
//                 jump from page 1 to 27
//                 (the block chooser's
//                 Select)
//   memory        every page, five times   gucharmap paging as many
//                                          characters
#include "PrivateConfigHome.h"
#include <benchmark/benchmark.h>

#include <X11KeyTable.h>

#include "FrameClock.h"
#include "XSession.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

typedef FrameClock::Clock Clock;

constexpr int kTurns = 100;
constexpr int kStarts = 20;
constexpr int kCjkPages = 20;
// The keys 'A' and 'S' (Be 0x3C, 0x3D): pressed in turn, each press lights
// one cell and puts out the other.
constexpr uint8 kKeys[] = {0x3C, 0x3D};
const BPoint kPickerNext(525, 480);
const BPoint kPickerPrev(465, 480);
const BPoint kPickerTable(345, 484);
// "CJK Unified Ideographs", counted up from the chooser's last row.
constexpr int kCjkRowsAboveLast = 103 - 87;

// A session whose keymap store exists, as for a user who has run the
// program before, on a screen that holds the windows at the scale.
struct Session {
	explicit Session(int scale = 1) :
		x(std::to_string(1280 * scale) + "x" + std::to_string(1024 * scale)
			+ "x24")
	{
		PrivateConfigHome("frames");
		x.Run({"keymap", "-l"}, x.Run({"keymap", "-d"}).output);
	}
	e2e::XSession x;
};

// gucharmap's settings in a key file of the private config home, so that it
// starts on `character`.
std::vector<std::string>
GucharmapEnvironment(uint32_t character)
{
	const std::filesystem::path folder =
		PrivateConfigHome("frames") / "glib-2.0" / "settings";
	std::filesystem::create_directories(folder);
	std::ofstream(folder / "keyfile")
		<< "[org/gnome/charmap]\nlast-char=uint32 " << character << "\n";
	return {"GSETTINGS_BACKEND=keyfile", "NO_AT_BRIDGE=1"};
}

// Resource ids carry their client in the bits above the server's mask.
bool
SameClient(Window a, Window b)
{
	constexpr Window kClientBits = ~(Window)0x1fffff;
	return (a & kClientBits) == (b & kClientBits);
}

// The window manager gives `window` the focus.
void
Activate(Session& session, Window window, const std::string& name)
{
	try {
		session.x.Activate(window);
	} catch (const std::runtime_error& error) {
		// gucharmap's focus goes to a window of its own beside the one of
		// its title now and then: the keys reach it all the same.
		if (!SameClient(session.x.Focused(), window))
			throw std::runtime_error(name + ": " + error.what());
	}
}

Window
StartAndActivate(Session& session, const std::vector<std::string>& argv,
	const std::vector<std::string>& environment, const std::string& title)
{
	session.x.Start(argv, environment);
	Window window = session.x.WaitForWindow(title);
	if (window == 0)
		throw std::runtime_error(argv[0] + " showed no window " + title);
	Activate(session, window, argv[0]);
	return window;
}

void
MovePointer(Session& session, Window window, BPoint where)
{
	e2e::WindowGeometry geometry = session.x.Geometry(window);
	XTestFakeMotionEvent(session.x.Connection(), -1, geometry.x + where.x,
		geometry.y + where.y, CurrentTime);
	XSync(session.x.Connection(), False);
}

// A click at the pointer, timed to its last drawing.
double
TimedClick(Display* display, FrameClock& clock)
{
	clock.Settle();
	const Clock::time_point start = Clock::now();
	XTestFakeButtonEvent(display, 1, True, CurrentTime);
	XTestFakeButtonEvent(display, 1, False, CurrentTime);
	XFlush(display);
	return clock.LastDamageSince(start);
}

// A key press timed to its last drawing; the release is not timed.
double
TimedKey(Display* display, FrameClock& clock, unsigned keycode)
{
	clock.Settle();
	const Clock::time_point start = Clock::now();
	XTestFakeKeyEvent(display, keycode, True, CurrentTime);
	XFlush(display);
	const double seconds = clock.LastDamageSince(start);
	XTestFakeKeyEvent(display, keycode, False, CurrentTime);
	XSync(display, False);
	return seconds;
}

unsigned
Keycode(Display* display, KeySym keysym)
{
	return XKeysymToKeycode(display, keysym);
}

void
Report(benchmark::State& state, const std::vector<double>& ours,
	const std::vector<double>& peer)
{
	const Percentiles us = PercentilesOf(ours);
	const Percentiles them = PercentilesOf(peer);
	state.SetIterationTime(us.p50 / 1000);
	state.counters["p50_ms"] = us.p50;
	state.counters["p99_ms"] = us.p99;
	state.counters["peer_p50_ms"] = them.p50;
	state.counters["peer_p99_ms"] = them.p99;
	state.counters["x_peer_p50"] = us.p50 / them.p50;
	state.counters["x_peer_p99"] = us.p99 / them.p99;
}

// gucharmap started on `character` at the display scale, and its Page Down
// (in turn with Page Up when `back`) timed `turns` times.
std::vector<double>
GucharmapTurns(
	Session& session, uint32_t character, int scale, int turns, bool back)
{
	Display* display = session.x.Connection();
	std::vector<std::string> environment = GucharmapEnvironment(character);
	environment.push_back("GDK_SCALE=" + std::to_string(scale));
	Window charmap =
		StartAndActivate(session, {"gucharmap"}, environment, "Character Map");
	FrameClock charmapClock(display, charmap);
	std::vector<double> seconds;
	for (int i = 0; i < turns; i++) {
		const bool up = back && i % 2 != 0;
		seconds.push_back(TimedKey(
			display, charmapClock, Keycode(display, up ? XK_Prior : XK_Next)));
	}
	return seconds;
}

// Next and Prev in turn between pages 1 and 2, beside gucharmap's Page Down
// and Page Up, both at the display scale of the argument.
void
BM_PageTurn(benchmark::State& state)
{
	const int scale = (int)state.range(0);
	const float s = (float)scale;
	for (auto _ : state) {
		Session session(scale);
		Display* display = session.x.Connection();
		std::vector<double> ours;
		Window picker = StartAndActivate(session, {"picker_demo", "2", "0x26"},
			{"ZORVEL_SCALE=" + std::to_string(scale)}, "Select a character");
		FrameClock pickerClock(display, picker);
		for (int i = 0; i < kTurns; i++) {
			const BPoint button = i % 2 == 0 ? kPickerNext : kPickerPrev;
			MovePointer(session, picker, BPoint(button.x * s, button.y * s));
			ours.push_back(TimedClick(display, pickerClock));
		}
		Report(state, ours, GucharmapTurns(session, 0x41, scale, kTurns, true));
	}
}

// A key pressed and released, untimed, and its drawing waited for; with
// Shift held when `shifted`.
void
PressKey(Display* display, FrameClock& clock, unsigned keycode, bool shifted)
{
	const unsigned shift = Keycode(display, XK_Shift_L);
	if (shifted)
		XTestFakeKeyEvent(display, shift, True, CurrentTime);
	XTestFakeKeyEvent(display, keycode, True, CurrentTime);
	XTestFakeKeyEvent(display, keycode, False, CurrentTime);
	if (shifted)
		XTestFakeKeyEvent(display, shift, False, CurrentTime);
	XSync(display, False);
	clock.Settle();
}

// The same turns from the keyboard, as gucharmap's are: Tab and Shift+Tab
// move the focus between Next and Prev (untimed), Space presses the
// focused one. A click pays the window manager's part besides (openbox
// takes each press on a client window first, for click-to-focus, and
// replays it), which a key does not.
void
BM_PageTurnByKey(benchmark::State& state)
{
	const int scale = (int)state.range(0);
	for (auto _ : state) {
		Session session(scale);
		Display* display = session.x.Connection();
		std::vector<double> ours;
		Window picker = StartAndActivate(session, {"picker_demo", "2", "0x26"},
			{"ZORVEL_SCALE=" + std::to_string(scale)}, "Select a character");
		FrameClock pickerClock(display, picker);
		const unsigned tab = Keycode(display, XK_Tab);
		const unsigned space = Keycode(display, XK_space);
		// From the grid to Prev.
		PressKey(display, pickerClock, tab, false);
		for (int i = 0; i < kTurns; i++) {
			PressKey(display, pickerClock, tab, i % 2 != 0);
			ours.push_back(TimedKey(display, pickerClock, space));
		}
		Report(state, ours, GucharmapTurns(session, 0x41, scale, kTurns, true));
	}
}

// A key held lights its cell (and rewrites the line of held keys), beside a
// bare Xlib window filling one cell on a key press, and the same drawn on a
// window thread of its own and put by the thread that owns the connection
// (the floor of a toolkit made so). The windows are up at once and take
// turns in runs of kKeyRun presses, each activated (on top) for its run,
// so that all meet the same load on the machine.
void
BM_KeyToLitCell(benchmark::State& state)
{
	constexpr int kKeyRun = 10;
	for (auto _ : state) {
		Session session;
		Display* display = session.x.Connection();
		auto keycode = [](int turn) {
			return BPrivate::KeyCodeToXKeycode(kKeys[turn % 2]);
		};
		std::vector<Window> windows = {
			StartAndActivate(session, {"zorvel"}, {}, "Zorvel"),
			StartAndActivate(
				session, {"bare_window", "381", "301"}, {}, "Bare Window"),
			StartAndActivate(session, {"bare_window", "381", "301", "threads"},
				{}, "Bare Window Threads")};
		std::vector<std::unique_ptr<FrameClock>> clocks;
		for (Window window : windows)
			clocks.push_back(std::make_unique<FrameClock>(display, window));
		std::vector<std::vector<double>> turns(windows.size());
		for (int i = 0; i < kTurns; i += kKeyRun) {
			for (size_t w = 0; w < windows.size(); w++) {
				session.x.Activate(windows[w]);
				for (int j = i; j < i + kKeyRun; j++)
					turns[w].push_back(
						TimedKey(display, *clocks[w], keycode(j)));
			}
		}
		Report(state, turns[0], turns[1]);
		const double threadsP50 = PercentilesOf(turns[2]).p50;
		state.counters["threads_floor_p50_ms"] = threadsP50;
		state.counters["x_threads_floor_p50"] =
			PercentilesOf(turns[0]).p50 / threadsP50;
	}
}

// The next top-level window of that size to be created.
Window
WaitForCreated(Display* display, int width, int height)
{
	const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
	while (Clock::now() < end) {
		while (XPending(display) > 0) {
			XEvent event;
			XNextEvent(display, &event);
			if (event.type == CreateNotify && event.xcreatewindow.width == width
				&& event.xcreatewindow.height == height)
				return event.xcreatewindow.window;
		}
		e2e::SleepMs(0);
	}
	throw std::runtime_error("no window was created");
}

bool
ShowsColour(Display* display, Window window, BPoint where, uint32_t colour)
{
	XImage* image =
		XGetImage(display, window, where.x, where.y, 1, 1, AllPlanes, ZPixmap);
	if (image == nullptr)
		return false;
	const bool shows = (XGetPixel(image, 0, 0) & 0xffffff) == colour;
	XDestroyImage(image);
	return shows;
}

// From the start of the program to the first drawing after which its window
// shows the unlit key cell at (35, 54) (the peer paints it the same green).
double
TimeToFirstFrame(Session& session, const std::vector<std::string>& argv)
{
	Display* display = session.x.Connection();
	XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
	XSync(display, False);
	const Clock::time_point start = Clock::now();
	e2e::ChildProcess& process = session.x.Start(argv);
	Window window = WaitForCreated(display, 381, 301);
	FrameClock clock(display, window);
	const double seconds = clock.FirstDamageUntil(start,
		[&] { return ShowsColour(display, window, BPoint(35, 54), 0x329619); });
	process.Stop();
	XSelectInput(display, DefaultRootWindow(display), NoEventMask);
	return seconds;
}

// ZORVEL_BENCH_BASELINE, when set, names another build's zorvel (main
// without the work measured, say), timed in turn with the others.
void
BM_StartToFirstFrame(benchmark::State& state)
{
	const char* baseline = getenv("ZORVEL_BENCH_BASELINE");
	for (auto _ : state) {
		Session session;
		std::vector<double> ours, peer, floor, threads, before;
		for (int i = 0; i < kStarts; i++) {
			ours.push_back(TimeToFirstFrame(session, {"zorvel"}));
			peer.push_back(
				TimeToFirstFrame(session, {"bare_window", "381", "301"}));
			floor.push_back(TimeToFirstFrame(
				session, {"bare_window", "381", "301", "text"}));
			threads.push_back(TimeToFirstFrame(
				session, {"bare_window", "381", "301", "threads"}));
			if (baseline != nullptr)
				before.push_back(TimeToFirstFrame(session, {baseline}));
		}
		Report(state, ours, peer);
		const double p50 = PercentilesOf(ours).p50;
		const double textP50 = PercentilesOf(floor).p50;
		state.counters["text_floor_p50_ms"] = textP50;
		state.counters["x_text_floor_p50"] = p50 / textP50;
		const double threadsP50 = PercentilesOf(threads).p50;
		state.counters["threads_floor_p50_ms"] = threadsP50;
		state.counters["x_threads_floor_p50"] = p50 / threadsP50;
		if (baseline != nullptr) {
			state.counters["baseline_p50_ms"] = PercentilesOf(before).p50;
			state.counters["x_peer_baseline_p50"] =
				PercentilesOf(before).p50 / PercentilesOf(peer).p50;
		}
	}
}

// Pages never drawn before: the picker's Next from page 27 (CJK Unified
// Ideographs) on, beside gucharmap's Page Down from U+4E00 on.
void
BM_CjkPageFirstVisit(benchmark::State& state)
{
	for (auto _ : state) {
		Session session;
		Display* display = session.x.Connection();
		std::vector<double> ours;
		Window picker = StartAndActivate(
			session, {"picker_demo", "2", "0x26"}, {}, "Select a character");
		FrameClock pickerClock(display, picker);
		MovePointer(session, picker, kPickerNext);
		for (int page = 1; page < 27; page++)
			TimedClick(display, pickerClock);
		for (int i = 0; i < kCjkPages; i++)
			ours.push_back(TimedClick(display, pickerClock));
		Report(
			state, ours, GucharmapTurns(session, 0x4E00, 1, kCjkPages, false));
	}
}

// A picker that has drawn nothing but page 1 jumps to page 27 through the
// block chooser: the chooser opened with Table, its row chosen with End
// and Up (untimed), then Enter (its default button, Select) timed to the
// picker's last drawing. A new picker each time, so that every jump is a
// first visit; beside gucharmap's first visits of its CJK pages.
void
BM_CjkPageByJump(benchmark::State& state)
{
	for (auto _ : state) {
		Session session;
		Display* display = session.x.Connection();
		std::vector<double> ours;
		for (int i = 0; i < kCjkPages; i++) {
			e2e::ChildProcess& process =
				session.x.Start({"picker_demo", "2", "0x26"});
			Window picker = session.x.WaitForWindow("Select a character");
			session.x.Activate(picker);
			FrameClock pickerClock(display, picker);
			pickerClock.Settle();
			MovePointer(session, picker, kPickerTable);
			XTestFakeButtonEvent(display, 1, True, CurrentTime);
			XTestFakeButtonEvent(display, 1, False, CurrentTime);
			XSync(display, False);
			Window chooser = session.x.WaitForWindow("Select a table");
			session.x.Activate(chooser);
			FrameClock chooserClock(display, chooser);
			PressKey(display, chooserClock, Keycode(display, XK_End), false);
			for (int row = 0; row < kCjkRowsAboveLast; row++)
				PressKey(display, chooserClock, Keycode(display, XK_Up), false);
			ours.push_back(
				TimedKey(display, pickerClock, Keycode(display, XK_Return)));
			process.Stop();
		}
		Report(
			state, ours, GucharmapTurns(session, 0x4E00, 1, kCjkPages, false));
	}
}

// The resident memory of a process, in MB.
double
ResidentMb(pid_t pid)
{
	std::ifstream status("/proc/" + std::to_string(pid) + "/status");
	for (std::string line; std::getline(status, line);) {
		if (line.rfind("VmRSS:", 0) == 0)
			return std::stod(line.substr(6)) / 1024;
	}
	throw std::runtime_error("no VmRSS for process " + std::to_string(pid));
}

// One page turned by `send`, waited for until its drawing is over.
void
Visit(FrameClock& clock, const std::function<void()>& send)
{
	const Clock::time_point start = Clock::now();
	send();
	clock.LastDamageSince(start, 15);
}

// Every page of the picker drawn five times (Next from the first to the
// last, Prev back to the first, and so on): the resident memory after each
// round, which stays where it was from the second on when the glyph cache
// lets go of what it no longer shows into memory it reuses. Beside it,
// gucharmap's after paging through as many characters (its Han chapter from
// U+3400 on, 70 to a page).
void
BM_MemoryAfterAllPages(benchmark::State& state)
{
	constexpr int kPages = 88;
	constexpr int kRounds = 5;
	constexpr int kPeerPages = kPages * 748 / 70;
	for (auto _ : state) {
		Session session;
		Display* display = session.x.Connection();
		e2e::ChildProcess& pickerProcess =
			session.x.Start({"picker_demo", "2", "0x26"});
		Window picker = session.x.WaitForWindow("Select a character");
		session.x.Activate(picker);
		FrameClock pickerClock(display, picker);
		pickerClock.Settle();
		auto click = [&](BPoint where) {
			MovePointer(session, picker, where);
			Visit(pickerClock, [&] {
				XTestFakeButtonEvent(display, 1, True, CurrentTime);
				XTestFakeButtonEvent(display, 1, False, CurrentTime);
				XFlush(display);
			});
		};
		std::vector<double> rounds;
		for (int round = 0; round < kRounds; round++) {
			for (int page = 1; page < kPages; page++)
				click(round % 2 == 0 ? kPickerNext : kPickerPrev);
			rounds.push_back(ResidentMb(pickerProcess.Pid()));
		}

		e2e::ChildProcess& charmapProcess =
			session.x.Start({"gucharmap"}, GucharmapEnvironment(0x3400));
		Window charmap = session.x.WaitForWindow("Character Map");
		Activate(session, charmap, "gucharmap");
		FrameClock charmapClock(display, charmap);
		charmapClock.Settle();
		const unsigned next = Keycode(display, XK_Next);
		for (int page = 0; page < kPeerPages; page++) {
			Visit(charmapClock, [&] {
				XTestFakeKeyEvent(display, next, True, CurrentTime);
				XTestFakeKeyEvent(display, next, False, CurrentTime);
				XFlush(display);
			});
		}
		const double peer = ResidentMb(charmapProcess.Pid());
		state.SetIterationTime(1);
		for (int round = 0; round < kRounds; round++)
			state.counters["rss_mb_round" + std::to_string(round + 1)] =
				rounds[round];
		// What the rounds after the first added.
		state.counters["rss_mb_growth_2_to_5"] = rounds.back() - rounds[1];
		state.counters["peer_rss_mb"] = peer;
		state.counters["x_peer"] = rounds.back() / peer;
	}
}

} // namespace

BENCHMARK(BM_PageTurn)
	->Arg(1)
	->Arg(2)
	->UseManualTime()
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTurnByKey)
	->Arg(1)
	->Arg(2)
	->UseManualTime()
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyToLitCell)
	->UseManualTime()
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrame)
	->UseManualTime()
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CjkPageFirstVisit)
	->UseManualTime()
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CjkPageByJump)
	->UseManualTime()
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryAfterAllPages)
	->UseManualTime()
	->Iterations(1)
	->Unit(benchmark::kMillisecond);
