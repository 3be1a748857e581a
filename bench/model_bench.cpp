// The keymap model's costs, each beside a peer or a floor measured in the
// same run; the "x_peer" counter is this benchmark's time over the peer's.
// Runs on a private keymap store (under $HOME) and its own Xvfb.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <X11/keysym.h>

#include <ProgramRunner.h>

#include "PairedRuns.h"
#include "bench_command.h"
#include "gui/GuiKeymapChange.h"
#include "common/XvfbServer.h"
#include "model/keymap.h"
#include "model/keymap_commands.h"
#include "unicode/unicode_table.h"

namespace {

// A private store holding the built-in keymap, and an Xvfb of its own as
// the display (so that a load that also applies to the display pays for it).
class Setting {
public:
	static Setting& Get()
	{
		static Setting setting;
		return setting;
	}

	const std::string& Folder() const { return fFolder; }
	const std::string& DisplayName() const { return fServer.Name(); }
	// Empty when the store and the display are ready.
	const std::string& Error() const { return fError; }

	~Setting()
	{
		std::error_code ignored;
		std::filesystem::remove_all(fFolder, ignored);
	}

private:
	Setting()
	{
		try {
			Prepare();
		} catch (const std::exception& error) {
			fError = error.what();
		}
	}

	void Prepare()
	{
		// On the real disk, as a user's store is: not a tmpfs.
		std::string folder =
			std::string(getenv("HOME")) + "/.zorvel-bench-XXXXXX";
		if (mkdtemp(folder.data()) == nullptr)
			throw std::runtime_error("no scratch folder");
		fFolder = folder;
		setenv("XDG_CONFIG_HOME", fFolder.c_str(), 1);
		if (fServer.Name().empty())
			throw std::runtime_error("cannot start Xvfb");
		setenv("DISPLAY", fServer.Name().c_str(), 1);
		if (!LoadKeymapFile(BKeymap().DumpToFile()).ok)
			throw std::runtime_error("keymap -l failed");
	}

	std::string fFolder;
	std::string fError;
	XvfbServer fServer;
};

// Seconds per iteration of each peer, for the ratio of what it is set beside.
std::map<std::string, double>&
PeerTimes()
{
	static std::map<std::string, double> times;
	return times;
}

template <typename Body>
void
Measure(benchmark::State& state, const char* name, const char* peer, Body body)
{
	if (!Setting::Get().Error().empty()) {
		state.SkipWithError(Setting::Get().Error().c_str());
		return;
	}
	const auto start = std::chrono::steady_clock::now();
	for (auto _ : state)
		body();
	const double seconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
			.count()
		/ state.iterations();
	if (peer == nullptr)
		PeerTimes()[name] = seconds;
	else if (PeerTimes().count(peer) != 0)
		state.counters["x_peer"] = seconds / PeerTimes()[peer];
}

void
GetKeyMapAndFree(benchmark::State& state)
{
	Measure(state, "get_key_map", nullptr, [] {
		key_map* map;
		char* chars;
		get_key_map(&map, &chars);
		benchmark::DoNotOptimize(chars);
		free(chars);
		free(map);
	});
}

void
Snapshot(benchmark::State& state)
{
	Measure(state, "snapshot", "get_key_map",
		[] { benchmark::DoNotOptimize(BKeymap()); });
}

void
PlainWriteOfTheSameText(benchmark::State& state)
{
	const BString text = BKeymap().SourceText();
	const std::string path = Setting::Get().Folder() + "/plain.txt";
	Measure(state, "plain write", nullptr, [&] {
		const int file =
			open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
		benchmark::DoNotOptimize(write(file, text.String(), text.Length()));
		close(file);
	});
}

void
DumpToFile(benchmark::State& state)
{
	const BKeymap keymap;
	Measure(state, "DumpToFile", "plain write",
		[&] { benchmark::DoNotOptimize(keymap.DumpToFile().IsWritten()); });
}

void
LookupTableOverThePlane(benchmark::State& state)
{
	const UnicodeTable table;
	std::vector<int32> blocks(0x10000);
	for (int32 value = 0; value <= 0xFFFF; value++)
		blocks[value] = table.GetTableNum(value);
	Measure(state, "lookup table", nullptr, [&] {
		int64 sum = 0;
		for (int32 value = 0; value <= 0xFFFF; value++)
			sum += blocks[value];
		benchmark::DoNotOptimize(sum);
	});
}

void
GetTableNumOverThePlane(benchmark::State& state)
{
	const UnicodeTable table;
	Measure(state, "GetTableNum", "lookup table", [&] {
		int64 sum = 0;
		for (int32 value = 0; value <= 0xFFFF; value++)
			sum += table.GetTableNum(value);
		benchmark::DoNotOptimize(sum);
	});
}

// The peer of one change: xmodmap giving one key other symbols.
bool
XmodmapTab(int which)
{
	return RunCommand({"xmodmap", "-e",
		which == 0 ? "keycode 23 = EuroSign" : "keycode 23 = q"});
}

void
XmodmapOneKey(benchmark::State& state)
{
	int round = 0;
	Measure(state, "xmodmap -e", nullptr, [&] {
		if (!XmodmapTab(++round % 2))
			state.SkipWithError("xmodmap failed");
	});
}

// The Tab key's normal table given the euro sign or `q`, as the program's
// windows change a cell: on a snapshot.
BKeymap
ChangedSnapshot(int which)
{
	BKeymap keymap;
	BChar c;
	c.SetUtf8(which == 0 ? 0x20AC : 'q');
	keymap.SetKey(0x26, 1, c);
	return keymap;
}

// Ours (the euro sign and `q` in turn) beside xmodmap giving the Tab key
// (keycode 23) another keysym (ß), in turn, each until the server holds the
// key and whole (PairedRuns.h).
template <typename Change>
void
MeasureBesideXmodmap(benchmark::State& state, Change change)
{
	if (!Setting::Get().Error().empty()) {
		state.SkipWithError(Setting::Get().Error().c_str());
		return;
	}
	const KeySym syms[2] = {XK_EuroSign, XK_q};
	paired::BesideXmodmap(state, Setting::Get().DisplayName(), 23, "ssharp",
		XK_ssharp, syms, change);
}

// Snapshot, SetKey, DumpToFile, LoadKeymapFile (runs keymap -l), fresh
// snapshot.
void
WholeChange(benchmark::State& state)
{
	MeasureBesideXmodmap(state, [](int which) {
		BKeymap keymap = ChangedSnapshot(which);
		const bool loaded = LoadKeymapFile(keymap.DumpToFile()).ok;
		benchmark::DoNotOptimize(BKeymap());
		return loaded;
	});
}

// The floor of a change: `keymap -l` alone, spawned by the bench on one of
// the two files written beforehand, in turn.
void
KeymapLoadAlone(benchmark::State& state)
{
	// The snapshots are of the bench's own store, also when this runs
	// first: not of the user's.
	(void)Setting::Get();
	const KeymapFile files[2] = {
		ChangedSnapshot(0).DumpToFile(), ChangedSnapshot(1).DumpToFile()};
	const BString keymap = BPrivate::FindProgram("keymap");
	MeasureBesideXmodmap(state, [&](int which) {
		const int input = files[which].Descriptor();
		return lseek(input, 0, SEEK_SET) == 0
			&& RunCommand({keymap.String(), "-l"}, input);
	});
}

// A change from the picker's Modify, as its view makes it, with the
// window's spare keymap -l started ahead: ApplyKeymapChange (the snapshot
// taken and its cell set, the file written, the digest and the text handed
// to the spare, the step added to the history, the next spare started).
void
PickerModify(benchmark::State& state)
{
	HoldSpareLoad();
	MeasureBesideXmodmap(state, [](int which) {
		return ApplyKeymapChange([which] { return ChangedSnapshot(which); }).ok;
	});
	ReleaseSpareLoad();
}

} // namespace

BENCHMARK(GetKeyMapAndFree);
BENCHMARK(Snapshot);
BENCHMARK(PlainWriteOfTheSameText);
BENCHMARK(DumpToFile);
BENCHMARK(LookupTableOverThePlane);
BENCHMARK(GetTableNumOverThePlane);
BENCHMARK(XmodmapOneKey)->Unit(benchmark::kMillisecond);
BENCHMARK(KeymapLoadAlone)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(WholeChange)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(PickerModify)->Unit(benchmark::kMillisecond)->UseManualTime();
