// The Be-API layer's drawing: a full repaint of the main window's size, and
// a picker page of 15-pixel glyphs beside a bare FreeType loop drawing the
// same glyphs (the floor, in the same run: the x_floor counter).
#include <Font.h>
#include <View.h>
#include <Window.h>

#include "FontFace.h"
#include "HeadlessDisplay.h"
#include "picker_floor.h"

#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <string>
#include <vector>

namespace {

// 128 cells and three lines of text, as the key grid draws them.
class GridView : public BView {
public:
	GridView(BRect frame) :
		BView(frame, "grid", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(216, 216, 216);
	}

	void Draw(BRect) override
	{
		for (int32 key = 0; key < 128; key++) {
			const float x = 10 + (key % 16) * 22, y = 10 + (key / 16) * 22;
			SetHighColor(key % 3 == 0 ? make_color(255, 0, 0)
									  : make_color(255, 255, 255));
			FillRect(BRect(x, y, x + 19, y + 19));
			SetHighColor(0, 0, 0);
			StrokeRect(BRect(x, y, x + 19, y + 19));
		}
		SetFont(be_fixed_font);
		SetLowColor(216, 216, 216);
		DrawString("Keys: 0x3C 0x4B", BPoint(10, 210));
		DrawString("Decimal: 60 75", BPoint(10, 226));
		DrawString("Hexadecimal: 3C 4B", BPoint(10, 242));
	}
};

const int32 kPageCells = 748;
const uint32 kFirstCodePoint = 0x0100;

std::string
Utf8(uint32 c)
{
	std::string s;
	if (c < 0x80)
		s += (char)c;
	else if (c < 0x800) {
		s += (char)(0xc0 | c >> 6);
		s += (char)(0x80 | (c & 0x3f));
	} else {
		s += (char)(0xe0 | c >> 12);
		s += (char)(0x80 | (c >> 6 & 0x3f));
		s += (char)(0x80 | (c & 0x3f));
	}
	return s;
}

// One picker page: 748 cells of 20 pixels, each a glyph check and, where
// the face has it, the character at 15 pixels.
class PageView : public BView {
public:
	PageView(BRect frame) :
		BView(frame, "page", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		for (int32 i = 0; i < kPageCells; i++)
			fCells.push_back(Utf8(kFirstCodePoint + i));
	}

	void Draw(BRect) override
	{
		BFont font(be_plain_font);
		font.SetSize(15);
		SetFont(&font);
		SetHighColor(0, 0, 0);
		SetLowColor(255, 255, 255);
		for (int32 i = 0; i < kPageCells; i++) {
			bool has = false;
			font.GetHasGlyphs(fCells[i].c_str(), 1, &has);
			if (has) {
				DrawString(fCells[i].c_str(),
					BPoint(12 + (i % 34) * 20, 25 + (i / 34) * 20));
			}
		}
	}

private:
	std::vector<std::string> fCells;
};

BWindow*
OpenWindow(BRect frame, BView* view)
{
	BPrivate::HeadlessDisplay::Install();
	BWindow* window =
		new BWindow(frame, "bench", B_TITLED_WINDOW, B_NOT_RESIZABLE);
	window->AddChild(view);
	return window;
}

// Invalidate everything, draw, present: what a window does for an expose
// of its whole area.
void
Repaint(BWindow* window, BView* view)
{
	view->Invalidate();
	window->UpdateIfNeeded();
}

void
BM_RepaintMainWindow(benchmark::State& state)
{
	GridView* view = new GridView(BRect(0, 0, 380, 300));
	BWindow* window = OpenWindow(BRect(20, 20, 400, 320), view);
	window->Lock();
	Repaint(window, view);
	for (auto _ : state)
		Repaint(window, view);
	window->Quit();
}
BENCHMARK(BM_RepaintMainWindow)->Unit(benchmark::kMicrosecond);

double
SecondsPer(int32 rounds, const std::function<void()>& work)
{
	const auto start = std::chrono::steady_clock::now();
	for (int32 i = 0; i < rounds; i++)
		work();
	return std::chrono::duration<double>(
			   std::chrono::steady_clock::now() - start)
			   .count()
		/ rounds;
}

void
BM_PickerPage(benchmark::State& state)
{
	PageView* view = new PageView(BRect(0, 0, 700, 500));
	BWindow* window = OpenWindow(BRect(100, 100, 800, 600), view);
	window->Lock();
	Repaint(window, view);
	const auto start = std::chrono::steady_clock::now();
	int64 rounds = 0;
	for (auto _ : state) {
		Repaint(window, view);
		rounds++;
	}
	const double page =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
			.count()
		/ rounds;
	window->Quit();

	FreeTypeFloor floor;
	const double bare =
		SecondsPer(50, [&] { floor.DrawPage(kFirstCodePoint); });
	state.counters["floor_us"] = bare * 1e6;
	state.counters["x_floor"] = page / bare;
}
BENCHMARK(BM_PickerPage)->Unit(benchmark::kMicrosecond);

} // namespace
