// How many of the characters the picker shows get a glyph from the plain
// font and its fallbacks, counted as the picker asks (GetHasGlyphs on
// be_plain_font): the assigned code points of U+0000-U+FFFF in Debian's
// unicode-data, without surrogates, private use and the cells the picker
// leaves blank (control characters, U+209E-U+20BC). The first check of
// them all opens the fallback fonts; the later ones are the warm cost.
#include <Font.h>

#include <benchmark/benchmark.h>

#include "model/char.h"
#include "unicode/unicode_table.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kUnicodeData = "/usr/share/unicode/UnicodeData.txt";

bool
IsShownCategory(const std::string& category)
{
	return category != "Cs" && category != "Co" && category != "Cc";
}

// The code points to count, from the file's lines "code;name;category;...",
// where a range is a pair of lines named "<..., First>" and "<..., Last>".
std::vector<int32>
ShownCodePoints()
{
	std::ifstream data(kUnicodeData);
	std::vector<int32> shown;
	std::string line;
	int32 rangeStart = -1;
	while (std::getline(data, line)) {
		const size_t nameEnd = line.find(';', line.find(';') + 1);
		const int32 code = (int32)std::strtol(line.c_str(), nullptr, 16);
		const std::string name = line.substr(0, nameEnd);
		const std::string category = line.substr(nameEnd + 1, 2);
		if (code > 0xFFFF)
			break;
		if (name.ends_with(", First>")) {
			rangeStart = code;
			continue;
		}
		const int32 first = name.ends_with(", Last>") ? rangeStart : code;
		for (int32 c = first; c <= code; c++) {
			if (IsShownCategory(category) && (c < 0x209E || c > 0x20BC))
				shown.push_back(c);
		}
	}
	return shown;
}

bool
HasGlyph(int32 code)
{
	BChar character;
	character.SetUtf8(code);
	bool has = false;
	be_plain_font->GetHasGlyphs(character.GetString().String(), 1, &has);
	return has;
}

// The three blocks with the smallest share of glyphs, for the label.
std::string
WorstBlocks(const std::vector<int32>& shown, const std::vector<bool>& has)
{
	const UnicodeTable blocks;
	std::vector<int32> counted(blocks.GetNum()), covered(blocks.GetNum());
	for (size_t i = 0; i < shown.size(); i++) {
		const int32 block = blocks.GetTableNum(shown[i]);
		counted[block]++;
		covered[block] += has[i];
	}
	std::vector<std::pair<double, int32>> shares;
	for (int32 block = 0; block < blocks.GetNum(); block++) {
		if (counted[block] > 0)
			shares.push_back({(double)covered[block] / counted[block], block});
	}
	std::sort(shares.begin(), shares.end());
	std::string label = "fewest:";
	for (size_t i = 0; i < 3 && i < shares.size(); i++) {
		label.append(" ")
			.append(blocks.GetTableNameByTableNum(shares[i].second).String())
			.append(" ")
			.append(std::to_string((int)(shares[i].first * 100)))
			.append("%");
	}
	return label;
}

void
BM_GlyphCoverage(benchmark::State& state)
{
	const std::vector<int32> shown = ShownCodePoints();
	if (shown.empty()) {
		state.SkipWithError("no unicode-data");
		return;
	}
	std::vector<bool> has(shown.size());
	for (auto _ : state) {
		for (size_t i = 0; i < shown.size(); i++)
			has[i] = HasGlyph(shown[i]);
	}
	const int64 covered = std::count(has.begin(), has.end(), true);
	state.counters["shown"] = (double)shown.size();
	state.counters["with_glyph"] = (double)covered;
	state.counters["share_pct"] = 100.0 * covered / shown.size();
	state.SetLabel(WorstBlocks(shown, has));
}

} // namespace

BENCHMARK(BM_GlyphCoverage)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlyphCoverage)->Unit(benchmark::kMillisecond);
