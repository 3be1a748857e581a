// get_key_map and the check of `keymap -l`, each beside the floor of the
// same work: reading the store's bytes, and touching every byte of the text.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <DefaultKeymap.h>
#include <KeyMapBuilder.h>
#include <KeymapParser.h>
#include <KeymapStore.h>
#include <KeymapWriter.h>
#include <ReadLimited.h>

using namespace BPrivate;

namespace {

// The default keymap with every empty cell given a three-byte character:
// the largest text and buffer a keymap makes.
const BString&
FullKeymapText()
{
	// The lambda runs on the first call only; later calls return the same string, so a benchmark
	// that fetches the text before its loop doesn't time the building.
	static const BString text = [] {
		KeymapData data;
		BString error;
		if (ParseKeymapSource(
				kDefaultKeymapSource, kDefaultKeymapSourceSize, &data, &error)
			!= B_OK)
			throw std::runtime_error(error.String());
		for (auto& table : data.tables) {
			for (KeymapEntry& entry : table) {
				// Only cells of length 0 are filled; the three bytes are U+20AC in UTF-8, matching
				// the length of 3.
				if (entry.length == 0)
					entry = {3, {'\xe2', '\x82', '\xac'}};
			}
		}
		return WriteKeymapSource(data);
	}();
	return text;
}

// A private store holding the full keymap, set up once.
const BString&
StorePath()
{
	static const BString path = [] {
		// mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
		// a pointer to a literal.
		char folder[] = "/tmp/zorvel-bench-XXXXXX";
		if (mkdtemp(folder) == nullptr)
			abort();
		setenv("XDG_CONFIG_HOME", folder, 1);
		// atexit takes a plain function, so the lambda can't capture the folder, a local gone by
		// then; it reads the path back from the environment.
		atexit([] { std::filesystem::remove_all(getenv("XDG_CONFIG_HOME")); });
		BString error;
		KeymapStore store;
		if (store.Replace(FullKeymapText(), &error) != B_OK)
			abort();
		return store.Path();
	}();
	return path;
}

void
GetKeyMap(benchmark::State& state)
{
	// Called for its effect: the variable and the store are in place before the first get_key_map,
	// outside the timed loop.
	StorePath();
	for (auto _ : state) {
		key_map* map;
		char* chars;
		get_key_map(&map, &chars);
		benchmark::DoNotOptimize(chars);
		free(chars);
		free(map);
	}
}
BENCHMARK(GetKeyMap);

void
ReadStoreFloor(benchmark::State& state)
{
	const BString& path = StorePath();
	for (auto _ : state) {
		BString text;
		int fd = open(path.String(), O_RDONLY | O_CLOEXEC);
		if (ReadLimited(fd, kKeymapSourceMaxBytes, &text) != 0)
			state.SkipWithError("the store could not be read");
		close(fd);
		benchmark::DoNotOptimize(text.String());
	}
}
BENCHMARK(ReadStoreFloor);

void
BuildKeyMapOnly(benchmark::State& state)
{
	KeymapData data;
	BString error;
	// Parsed once ahead of the loop, so that only the building and the two frees are timed.
	if (ParseKeymapSource(
			FullKeymapText().String(), FullKeymapText().Length(), &data, &error)
		!= B_OK)
		state.SkipWithError(error.String());
	for (auto _ : state) {
		key_map* map;
		char* chars;
		if (BuildKeyMap(data, &map, &chars) != B_OK) {
			state.SkipWithError("no key map was built");
			// SkipWithError doesn't leave the loop by itself; without the break, free could get
			// pointers that the failed call never set.
			break;
		}
		benchmark::DoNotOptimize(chars);
		free(chars);
		free(map);
	}
}
BENCHMARK(BuildKeyMapOnly);

void
ParseAndCheck(benchmark::State& state)
{
	const BString& text = FullKeymapText();
	KeymapData data;
	BString error;
	for (auto _ : state) {
		if (ParseKeymapSource(text.String(), text.Length(), &data, &error)
			!= B_OK)
			state.SkipWithError(error.String());
		benchmark::DoNotOptimize(data);
	}
	state.SetBytesProcessed(state.iterations() * text.Length());
}
BENCHMARK(ParseAndCheck);

void
LineScanFloor(benchmark::State& state)
{
	const BString& text = FullKeymapText();
	for (auto _ : state) {
		int32 lines = 0;
		const char* at = text.String();
		const char* end = at + text.Length();
		// For "a\nb\n" the matches are at 1 and 3; then at equals end, memchr searches zero bytes
		// and returns null, with lines at 2.
		while ((at = (const char*)memchr(at, '\n', end - at)) != nullptr) {
			lines++;
			at++;
		}
		benchmark::DoNotOptimize(lines);
	}
	state.SetBytesProcessed(state.iterations() * text.Length());
}
BENCHMARK(LineScanFloor);

} // namespace
