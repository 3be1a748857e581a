// The program's own costs: from starting build/bin/zorvel to its first
// picture on an X server, beside xev's start measured in the same run, and
// one poll of the key grid with its repaint and presentation, on the
// headless display, beside filling the same 128 cells into a bare buffer.
// Runs on a private keymap store.
#include "PrivateConfigHome.h"
#include <benchmark/benchmark.h>

#include <Application.h>
#include <View.h>
#include <Window.h>

#include <HeadlessDisplay.h>

#include "XSession.h"
#include "gui/GuiZorvelDrawView.h"
#include "gui/GuiZorvelKeyboardView.h"
#include "gui/GuiZorvelKeyboardWindow.h"
#include "gui/GuiZorvelWindow.h"
#include "program_startup.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

void
BM_ProgramStartToFirstFrame(benchmark::State& state)
{
	const std::string logs = (PrivateConfigHome("program") / "logs").string();
	std::filesystem::create_directories(logs);
	e2e::XSession session;
	// A user who has run the program before: the store exists.
	session.Run({"keymap", "-l"}, session.Run({"keymap", "-d"}).output);
	double programTotal = 0;
	double xevTotal = 0;
	for (auto _ : state) {
		double program = SecondsToText(session, logs + "/zorvel", {"zorvel"},
			{"ZORVEL_NOTE_FIRST_FRAME=1"}, "display: first frame", true);
		double xev = SecondsToText(session, logs + "/xev",
			{"xev", "-geometry", "381x301+20+20"}, {}, "Expose event", false);
		state.SetIterationTime(program);
		programTotal += program;
		xevTotal += xev;
	}
	state.counters["xev_ms"] = 1000 * xevTotal / state.iterations();
	state.counters["x_peer"] = programTotal / xevTotal;
}

// The main window on the headless display, made once.
BWindow*
HeadlessMainWindow()
{
	static BWindow* window = [] {
		PrivateConfigHome("program");
		BPrivate::HeadlessDisplay::Install();
		new BApplication("application/x-vnd.zorvel-bench");
		return static_cast<BWindow*>(new ZorvelWindow(BRect(20, 20, 400, 320)));
	}();
	return window;
}

// One key-down's poll in `window`, its repaint and the picture handed to
// the display, over and over; the held keys alternate so that every poll
// changes the picture.
void
MeasurePolls(
	benchmark::State& state, BWindow* window, const std::function<void()>& poll)
{
	BPrivate::HeadlessDisplay& display = BPrivate::HeadlessDisplay::Install();
	bool shifted = false;
	for (auto _ : state) {
		shifted = !shifted;
		if (shifted)
			display.SetHeldKeys({0x4B, 0x3C});
		else
			display.SetHeldKeys({0x12});
		window->Lock();
		poll();
		window->UpdateIfNeeded();
		window->Unlock();
	}
}

// What the main window does for one key-down: poll, rewrite "lbl2" and
// repaint the cells whose key changed.
void
BM_PollWithRepaint(benchmark::State& state)
{
	BWindow* window = HeadlessMainWindow();
	MeasurePolls(state, window, [window] {
		static_cast<DrawView*>(window->FindView("DrawView"))
			->KeyPressDetected();
	});
}

// The keyboard window for one key-down, as the grid above: poll and relight
// the keys that changed.
void
BM_KeyboardPollWithRepaint(benchmark::State& state)
{
	HeadlessMainWindow();
	BPrivate::HeadlessDisplay& display = BPrivate::HeadlessDisplay::Install();
	BWindow* window = new ZorvelKeyboardWindow(BPoint(20, 360));
	display.WaitAllIdle();
	MeasurePolls(state, window, [window] {
		static_cast<ZorvelKeyboardView*>(window->FindView("ZorvelKeyboardView"))
			->KeyPressDetected();
	});
	window->PostMessage(B_QUIT_REQUESTED);
	display.WaitAllIdle();
}

// View > Keyboard: the window made, its snapshot of the keymap taken and
// its first picture drawn and presented.
void
BM_OpenKeyboardWindow(benchmark::State& state)
{
	HeadlessMainWindow();
	BPrivate::HeadlessDisplay& display = BPrivate::HeadlessDisplay::Install();
	for (auto _ : state) {
		new ZorvelKeyboardWindow(BPoint(20, 360));
		const BPrivate::display_window_id id =
			display.WaitForWindow("Keyboard");
		display.WaitIdle(id);
		state.PauseTiming();
		display.Close(id);
		display.WaitAllIdle();
		state.ResumeTiming();
	}
}

// The floor: the same 128 cells filled into a bare 381 x 301 buffer.
void
BM_FillCellsFloor(benchmark::State& state)
{
	std::vector<uint32_t> pixels(381 * 301);
	uint32_t colour = 0;
	for (auto _ : state) {
		colour = ~colour;
		for (int key = 0; key < 128; key++) {
			int left = 20 + 15 + 19 * (key % 16);
			int top = 39 + 15 + 19 * (key / 16);
			for (int y = top; y < top + 16; y++) {
				std::fill_n(pixels.begin() + y * 381 + left, 16, colour ^ key);
			}
		}
		benchmark::DoNotOptimize(pixels.data());
	}
}

} // namespace

BENCHMARK(BM_ProgramStartToFirstFrame)
	->UseManualTime()
	->Iterations(20)
	->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PollWithRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillCellsFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyboardPollWithRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenKeyboardWindow)->Unit(benchmark::kMillisecond);
