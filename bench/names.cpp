// The picker's search by name, code or character: every query of a table
// searched whole, as one keystroke of the search line runs it, beside the
// floor, a plain scan that builds each of the 65,536 names as text and
// looks for one word in it.
#include <benchmark/benchmark.h>

#include "unicode/unicode_name_search.h"
#include "unicode/unicode_names.h"

#include <string>
#include <vector>

namespace {

// Short words match the most names (the ranking is the work), long ones
// few; codes and the character itself bypass most of it.
const char* const kQueries[] = {"e", "a", "latin", "e acute", "arrow right",
	"euro", "cjk", "hangul syllable", "hangul syllable gag", "ideograph",
	"u+20ac", "8364", "\xE2\x82\xAC", "zzqqxx"};

void
BM_Search(benchmark::State& state)
{
	const UnicodeNameSearch search;
	const char* query = kQueries[state.range(0)];
	state.SetLabel(query);
	for (auto _ : state)
		benchmark::DoNotOptimize(search.Find(query, 200));
}
BENCHMARK(BM_Search)
	->DenseRange(0, std::size(kQueries) - 1)
	->Unit(benchmark::kMillisecond);

void
BM_PlainScanOfTheNames(benchmark::State& state)
{
	const UnicodeNameSearch search;
	for (auto _ : state)
		benchmark::DoNotOptimize(search.ScanNames("arrow"));
}
BENCHMARK(BM_PlainScanOfTheNames)->Unit(benchmark::kMillisecond);

// One name as the picker's name line asks for it.
void
BM_NameOfOneCharacter(benchmark::State& state)
{
	const UnicodeNames names;
	int32 value = 0;
	for (auto _ : state) {
		benchmark::DoNotOptimize(names.GetName(value));
		value = (value + 7919) & 0xFFFF;
	}
}
BENCHMARK(BM_NameOfOneCharacter);

} // namespace
