// The system keymap on the X display: `keymap -l` with its apply beside
// xkbcomp loading the display's own dump and beside `setxkbmap us`;
// `keymap --import` beside xkbcomp dumping the display; and, in process, the
// parts of the apply and the import. Runs on its own Xvfb and a private
// store. Peers run first; "x_peer" is the time over the peer's time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include <DefaultKeymap.h>
#include <DisplayKeyboard.h>
#include <KeymapParser.h>

#include "bench_command.h"
#include "common/XvfbServer.h"

using namespace BPrivate;

namespace {

// The keymap command built beside this program.
const std::string& KeymapCommand()
{
	static const std::string path
		= std::filesystem::read_symlink("/proc/self/exe").parent_path() / "keymap";
	return path;
}

// The display, a private store, the default keymap as a file to load and the
// display's own keymap dumped by xkbcomp.
struct Setting {
	XvfbServer server;
	std::string folder;
	std::string dump;
	int keymapFile = -1;
	KeymapData data;

	static Setting& Get()
	{
		static Setting setting;
		return setting;
	}

	Setting()
	{
		folder = (std::filesystem::temp_directory_path() / "zorvel-bench-XXXXXX");
		if (mkdtemp(folder.data()) == nullptr || server.Name().empty())
			return;
		setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
		setenv("DISPLAY", server.Name().c_str(), 1);
		dump = folder + "/display.xkb";
		if (!RunCommand({"xkbcomp", "-w", "0", "-xkb", server.Name(), dump}))
			dump.clear();
		keymapFile = memfd_create("keymap", 0);
		write(keymapFile, kDefaultKeymapSource, kDefaultKeymapSourceSize);
		BString error;
		ParseKeymapSource(kDefaultKeymapSource, kDefaultKeymapSourceSize, &data,
			&error);
	}

	~Setting()
	{
		std::error_code ignored;
		std::filesystem::remove_all(folder, ignored);
	}

	bool Ready() const { return !dump.empty(); }
};

std::map<std::string, double>& PeerTimes()
{
	static std::map<std::string, double> times;
	return times;
}

// Times the body per iteration; a peer records its time, the others report
// theirs over the peer's as "x_peer".
template<typename Body>
void Measure(benchmark::State& state, const char* name, const char* peer,
	Body body)
{
	if (!Setting::Get().Ready()) {
		state.SkipWithError("no Xvfb, or xkbcomp cannot dump it");
		return;
	}
	auto start = std::chrono::steady_clock::now();
	for (auto _ : state) {
		if (!body()) {
			state.SkipWithError("the command failed");
			return;
		}
	}
	double seconds = std::chrono::duration<double>(
		std::chrono::steady_clock::now() - start).count() / state.iterations();
	if (peer == nullptr)
		PeerTimes()[name] = seconds;
	else if (PeerTimes().count(peer) != 0)
		state.counters["x_peer"] = seconds / PeerTimes()[peer];
}

void XkbcompLoadsItsDump(benchmark::State& state)
{
	Measure(state, "xkbcomp load", nullptr, [] {
		Setting& setting = Setting::Get();
		return RunCommand({"xkbcomp", "-w", "0", setting.dump, setting.server.Name()});
	});
}

void SetxkbmapUs(benchmark::State& state)
{
	Measure(state, "setxkbmap", nullptr, [] {
		return RunCommand({"setxkbmap", "-display", Setting::Get().server.Name(), "us"});
	});
}

void KeymapLoadWithApply(benchmark::State& state, const char* peer)
{
	Measure(state, "keymap -l", peer, [] {
		int file = Setting::Get().keymapFile;
		lseek(file, 0, SEEK_SET);
		return RunCommand({KeymapCommand(), "-l"}, file);
	});
}

void XkbcompDumps(benchmark::State& state)
{
	Measure(state, "xkbcomp dump", nullptr, [] {
		Setting& setting = Setting::Get();
		return RunCommand({"xkbcomp", "-w", "0", "-xkb", setting.server.Name(),
			setting.folder + "/again.xkb"});
	});
}

void KeymapImport(benchmark::State& state)
{
	Measure(state, "keymap --import", "xkbcomp dump", [] {
		return RunCommand({KeymapCommand(), "--import"});
	});
}

void ImportInProcess(benchmark::State& state)
{
	Measure(state, "import", "xkbcomp dump", [] {
		KeymapData data;
		BString error;
		return DisplayKeyboard().Import(&data, &error) == B_OK;
	});
}

}	// namespace

BENCHMARK(XkbcompLoadsItsDump)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SetxkbmapUs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(KeymapLoadWithApply, beside_xkbcomp, "xkbcomp load")
	->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(KeymapLoadWithApply, beside_setxkbmap, "setxkbmap")
	->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(XkbcompDumps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KeymapImport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImportInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
