// One page of the character picker drawn (Draw with the view's bounds) on
// the headless display, the first time and warm, beside the floor measured
// in the same run: a bare FreeType loop rendering the same page's glyphs
// into a plain buffer (x_floor is the picker's time over the floor's).
#include <Application.h>
#include <HeadlessDisplay.h>
#include <Window.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "gui/GuiZorvelSelectView.h"
#include "picker_floor.h"

namespace {

struct Page {
	int32 number; // counted from 1
	int32 block; // a block whose first page it is
};
constexpr Page kPages[] = {{1, 0}, {27, 87}, {88, 103}};

// The picker's view, timing each of its Draw calls.
class TimedSelectView : public ZorvelSelectView {
public:
	TimedSelectView() :
		ZorvelSelectView(BRect(0, 0, 700, 500), "ZorvelSelectView", 2, 0x26)
	{
	}

	void Draw(BRect updateRect) override
	{
		const auto start = std::chrono::steady_clock::now();
		ZorvelSelectView::Draw(updateRect);
		fLast = std::chrono::duration<double>(
			std::chrono::steady_clock::now() - start)
					.count();
	}

	double LastDraw() const { return fLast; }

private:
	double fLast = 0;
};

struct Picker {
	BWindow* window;
	TimedSelectView* view;
};

Picker&
OpenPicker()
{
	static Picker picker = [] {
		BPrivate::HeadlessDisplay& display =
			BPrivate::HeadlessDisplay::Install();
		new BApplication("application/x-vnd.zorvel-picker-bench");
		BWindow* window = new BWindow(BRect(50, 50, 750, 570),
			"Select a character", B_TITLED_WINDOW, B_NOT_RESIZABLE);
		TimedSelectView* view = new TimedSelectView;
		window->AddChild(view);
		window->Show();
		display.WaitIdle(display.WaitForWindow("Select a character"));
		return Picker{window, view};
	}();
	return picker;
}

// The floor of the same page, per drawing, measured in the same run.
double
FloorSeconds(const Page& page)
{
	FreeTypeFloor floor;
	const uint32 first = (page.number - 1) * ZorvelSelectView::kCellsPerPage;
	const int32 rounds = 50;
	const auto start = std::chrono::steady_clock::now();
	for (int32 i = 0; i < rounds; i++)
		floor.DrawPage(first);
	return std::chrono::duration<double>(
			   std::chrono::steady_clock::now() - start)
			   .count()
		/ rounds;
}

void
SetFloorCounters(benchmark::State& state, const Page& page, double seconds)
{
	const double floor = FloorSeconds(page);
	state.counters["floor_us"] = floor * 1e6;
	state.counters["x_floor"] = seconds / floor;
	state.SetLabel("page " + std::to_string(page.number));
}

// The first drawing of a page is the one that turning to it makes; page 1
// is drawn first when the window is shown.
void
BM_PickerPageFirst(benchmark::State& state)
{
	Picker& picker = OpenPicker();
	const Page& page = kPages[state.range(0)];
	double seconds = 0;
	for (auto _ : state) {
		picker.window->Lock();
		if (page.number != 1)
			picker.view->TableChanged(page.block);
		seconds = picker.view->LastDraw();
		state.SetIterationTime(seconds);
		picker.window->Unlock();
	}
	SetFloorCounters(state, page, seconds);
}

void
BM_PickerPageWarm(benchmark::State& state)
{
	Picker& picker = OpenPicker();
	const Page& page = kPages[state.range(0)];
	picker.window->Lock();
	picker.view->TableChanged(page.block);
	const auto start = std::chrono::steady_clock::now();
	int64 rounds = 0;
	double best = 1;
	for (auto _ : state) {
		picker.view->Draw(picker.view->Bounds());
		best = std::min(best, picker.view->LastDraw());
		rounds++;
	}
	const double seconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
			.count()
		/ rounds;
	picker.window->Unlock();
	SetFloorCounters(state, page, seconds);
	// The machine is shared: the fastest drawing shows the cost without
	// the interruptions.
	state.counters["best_us"] = best * 1e6;
}

// The median and the fastest of a number of drawings of the page shown,
// after one that fills the glyph cache.
struct WarmDraws {
	double median;
	double best;
};

WarmDraws
DrawWarm(TimedSelectView& view)
{
	std::vector<double> seconds;
	view.Draw(view.Bounds());
	for (int32 i = 0; i < 21; i++) {
		view.Draw(view.Bounds());
		seconds.push_back(view.LastDraw());
	}
	std::sort(seconds.begin(), seconds.end());
	return WarmDraws{seconds[seconds.size() / 2], seconds.front()};
}

// Every page drawn warm, to find the slowest: the fallback fonts' glyphs
// (the CJK and Hangul pages) are larger than DejaVu's. The slowest median
// and the slowest fastest drawing, each with its page: on a shared machine
// a page's median may still hold an interruption.
void
BM_PickerWarmWorstPage(benchmark::State& state)
{
	Picker& picker = OpenPicker();
	picker.window->Lock();
	WarmDraws worst{0, 0};
	int32 medianPage = 0;
	int32 bestPage = 0;
	for (auto _ : state) {
		picker.view->TableChanged(0);
		for (int32 page = 1; page <= ZorvelSelectView::kPageCount; page++) {
			if (page > 1)
				picker.view->NextPage();
			const WarmDraws draws = DrawWarm(*picker.view);
			if (draws.median > worst.median) {
				worst.median = draws.median;
				medianPage = page;
			}
			if (draws.best > worst.best) {
				worst.best = draws.best;
				bestPage = page;
			}
		}
	}
	picker.window->Unlock();
	state.counters["median_page"] = medianPage;
	state.counters["median_us"] = worst.median * 1e6;
	state.counters["best_page"] = bestPage;
	state.counters["best_us"] = worst.best * 1e6;
}

} // namespace

// The first drawings run before anything else has drawn those pages.
BENCHMARK(BM_PickerPageFirst)
	->DenseRange(0, 2)
	->Iterations(1)
	->UseManualTime()
	->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickerPageWarm)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickerWarmWorstPage)->Iterations(1)->Unit(benchmark::kMillisecond);
