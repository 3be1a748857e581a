// The system keymap on the X display: the display step of a one-key change
// in process and `keymap -l` of it beside `xmodmap -e` giving one key other
// symbols, each until the server holds the key ("held") and as a whole
// process, with the floors under it (a process start, the store's durable
// write); a load that changes nothing beside `setxkbmap` of the layout the
// display has; a re-apply after a layout switch beside that `setxkbmap`;
// `keymap --import` beside xkbcomp dumping the display. Runs on its own Xvfb
// and a private store on the real disk (under $HOME, not /tmp). Peers run
// first; "x_peer" is the time over the peer's time.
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

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

#include <DisplayKeyboard.h>
#include <KeyCodes.h>
#include <KeymapChanges.h>
#include <KeymapParser.h>
#include <KeymapStore.h>
#include <KeymapWriter.h>
#include <XkbKeyUpdater.h>

#include <SystemKeymap.h>

#include "PairedRuns.h"
#include "ServerKeyWait.h"
#include "bench_command.h"
#include "common/XvfbServer.h"

using namespace BPrivate;

namespace {

// The keymap command built beside this program.
const std::string&
KeymapCommand()
{
	static const std::string path =
		std::filesystem::read_symlink("/proc/self/exe").parent_path()
		/ "keymap";
	return path;
}

// The display, a private store holding the desktop's layout, two one-key
// changes of it, and the display's own keymap dumped by xkbcomp.
struct Setting {
	XvfbServer server;
	std::string folder;
	std::string dump;
	// The desktop's layout with key A's normal table changed, one text each
	// way (é and è), as the program writes them.
	std::string oneKey[2];

	static Setting& Get()
	{
		static Setting setting;
		return setting;
	}

	Setting()
	{
		folder = std::string(getenv("HOME")) + "/.zorvel-bench-XXXXXX";
		if (mkdtemp(folder.data()) == nullptr || server.Name().empty())
			return;
		setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
		setenv("DISPLAY", server.Name().c_str(), 1);
		dump = folder + "/display.xkb";
		if (!RunCommand({"xkbcomp", "-w", "0", "-xkb", server.Name(), dump}))
			dump.clear();
		RunCommand({KeymapCommand(), "--import"});
		SystemKeymap desktop = CurrentSystemKeymap();
		for (int i = 0; i < 2; i++) {
			KeymapData changed = desktop.data;
			changed.tables[kNormalTable - 1][kKeyA] = {
				2, {'\xc3', char(i == 0 ? '\xa9' : '\xa8')}};
			BString text = WriteKeymapSource(changed);
			oneKey[i].assign(text.String(), text.Length());
		}
	}

	~Setting()
	{
		std::error_code ignored;
		std::filesystem::remove_all(folder, ignored);
	}

	bool Ready() const { return !dump.empty(); }
};

std::map<std::string, double>&
PeerTimes()
{
	static std::map<std::string, double> times;
	return times;
}

// Times the body per iteration; a peer records its time, the others report
// theirs over the peer's as "x_peer".
template <typename Body>
void
Measure(benchmark::State& state, const char* name, const char* peer, Body body)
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
	double seconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
			.count()
		/ state.iterations();
	if (peer == nullptr)
		PeerTimes()[name] = seconds;
	else if (PeerTimes().count(peer) != 0)
		state.counters["x_peer"] = seconds / PeerTimes()[peer];
}

// The input of `keymap -l`: one of the two one-key texts, in a memory file.
int
OneKeyInput(int which)
{
	const std::string& text = Setting::Get().oneKey[which];
	int file = memfd_create("one-key", 0);
	if (write(file, text.data(), text.size()) != ssize_t(text.size())
		|| lseek(file, 0, SEEK_SET) != 0) {
		close(file);
		return -1;
	}
	return file;
}

// Loads one of the two one-key texts through the command.
bool
LoadOneKey(int which)
{
	int file = OneKeyInput(which);
	bool loaded = file >= 0 && RunCommand({KeymapCommand(), "-l"}, file);
	close(file);
	return loaded;
}

void
XmodmapOneKey(benchmark::State& state)
{
	int round = 0;
	Measure(state, "xmodmap -e", nullptr, [&] {
		const char* edit =
			++round % 2 == 0 ? "keycode 38 = eacute" : "keycode 38 = egrave";
		return RunCommand({"xmodmap", "-e", edit});
	});
}

// The display step of a one-key change, from the text to the server holding
// the key: parse, the changes on the recorded base, the key changed in the
// server.
void
DisplayStepOfOneKey(benchmark::State& state)
{
	if (!LoadOneKey(1)) {
		state.SkipWithError("keymap -l failed");
		return;
	}
	StoredKeymap stored;
	BString error;
	if (KeymapStore().Read(&stored, &error) != B_OK) {
		state.SkipWithError(error.String());
		return;
	}
	int round = 0;
	Measure(state, "display step", "xmodmap -e", [&] {
		const std::string& text = Setting::Get().oneKey[++round % 2];
		KeymapData loaded;
		if (ParseKeymapSource(text.data(), text.size(), &loaded, &error)
			!= B_OK)
			return false;
		KeymapData after = KeymapChanges::Between(loaded, stored.base.data)
							   .On(stored.base.data);
		XkbKeyUpdater updater;
		bool putBackFailed = false;
		return updater.Open(Setting::Get().server.Name().c_str(), &error)
			== B_OK
			&& updater.Update(
				   stored.base.data, after, nullptr, &putBackFailed, &error)
			== B_OK;
	});
}

// keymap -l of a one-key change (é and è in turn) and xmodmap -e giving the
// key another keysym (à), in turn, each until the server holds the key and
// whole.
void
KeymapLoadOneKey(benchmark::State& state)
{
	if (!Setting::Get().Ready()) {
		state.SkipWithError("no Xvfb, or xkbcomp cannot dump it");
		return;
	}
	const KeySym syms[2] = {XK_eacute, XK_egrave};
	paired::BesideXmodmap(state, Setting::Get().server.Name(), 38, "agrave",
		XK_agrave, syms, LoadOneKey);
}

// The floors under a whole `keymap -l`: the process started and ended with
// nothing to do, and the store replaced durably (a fresh file synced,
// renamed, its folder synced) in process, on the same disk.
void
ProcessStartFloor(benchmark::State& state)
{
	Measure(state, "keymap --version", "xmodmap -e", [] {
		return RunCommand({KeymapCommand(), "--version"});
	});
}

void
StoreWriteFloor(benchmark::State& state)
{
	StoredKeymap stored;
	BString error;
	if (KeymapStore().Read(&stored, &error) != B_OK) {
		state.SkipWithError(error.String());
		return;
	}
	const KeymapStore copy(BString(Setting::Get().folder.c_str()) << "/floor");
	Measure(state, "store write", "xmodmap -e",
		[&] { return copy.Replace(stored, &error) == B_OK; });
}

const char* const kLayouts[2] = {"de", "us"};

void
SetxkbmapSwitch(benchmark::State& state)
{
	int round = 0;
	Measure(state, "setxkbmap", nullptr, [&] {
		return RunCommand({"setxkbmap", "-display",
			Setting::Get().server.Name(), kLayouts[++round % 2]});
	});
}

// setxkbmap loading the layout the display has already.
void
SetxkbmapSameLayout(benchmark::State& state)
{
	RunCommand({"setxkbmap", "-display", Setting::Get().server.Name(), "us"});
	Measure(state, "setxkbmap (same layout)", nullptr, [] {
		return RunCommand(
			{"setxkbmap", "-display", Setting::Get().server.Name(), "us"});
	});
}

// keymap -l of the text the store holds already: nothing changes on the
// display.
void
KeymapNoOpLoad(benchmark::State& state)
{
	if (!LoadOneKey(0)) {
		state.SkipWithError("keymap -l failed");
		return;
	}
	Measure(state, "keymap -l (no change)", "setxkbmap (same layout)",
		[] { return LoadOneKey(0); });
}

// After each switch (not timed), --apply records the new base and puts the
// change on it.
void
ReapplyAfterSwitch(benchmark::State& state)
{
	if (!Setting::Get().Ready() || !LoadOneKey(0)) {
		state.SkipWithError("keymap -l failed");
		return;
	}
	int round = 0;
	double seconds = 0;
	for (auto _ : state) {
		state.PauseTiming();
		RunCommand({"setxkbmap", "-display", Setting::Get().server.Name(),
			kLayouts[++round % 2]});
		state.ResumeTiming();
		auto start = std::chrono::steady_clock::now();
		if (!RunCommand({KeymapCommand(), "--apply"})) {
			state.SkipWithError("keymap --apply failed");
			return;
		}
		seconds += std::chrono::duration<double>(
			std::chrono::steady_clock::now() - start)
					   .count();
	}
	if (PeerTimes().count("setxkbmap") != 0)
		state.counters["x_peer"] =
			seconds / state.iterations() / PeerTimes()["setxkbmap"];
}

// `setxkbmap` switching the layout while `keymap --watch` runs, until the
// server types the change again: the watcher's reaction is this time less
// that of setxkbmap alone. Three switches per watcher: a fourth within ten
// seconds would make it give way (it takes them for a fight).
void
SwitchWithTheWatcher(benchmark::State& state)
{
	Setting& setting = Setting::Get();
	ServerKeyWait server(setting.server.Name());
	pid_t watcher = -1;
	char* const argv[] = {
		(char*)KeymapCommand().c_str(), (char*)"--watch", nullptr};
	if (!server.IsOpen() || !LoadOneKey(0)
		|| posix_spawn(&watcher, argv[0], nullptr, nullptr, argv, environ)
			!= 0) {
		state.SkipWithError("no display, keymap -l failed or no watcher");
		return;
	}
	usleep(300 * 1000);
	int round = 0;
	Measure(state, "setxkbmap with the watcher", "setxkbmap", [&] {
		if (!RunCommand({"setxkbmap", "-display", setting.server.Name(),
				kLayouts[++round % 2]}))
			return false;
		return server.WaitFor(38, XK_eacute);
	});
	kill(watcher, SIGTERM);
	waitpid(watcher, nullptr, 0);
}

void
XkbcompDumps(benchmark::State& state)
{
	Measure(state, "xkbcomp dump", nullptr, [] {
		Setting& setting = Setting::Get();
		return RunCommand({"xkbcomp", "-w", "0", "-xkb", setting.server.Name(),
			setting.folder + "/again.xkb"});
	});
}

void
KeymapImport(benchmark::State& state)
{
	Measure(state, "keymap --import", "xkbcomp dump", [] {
		return RunCommand({KeymapCommand(), "--import"});
	});
}

void
ImportInProcess(benchmark::State& state)
{
	Measure(state, "import", "xkbcomp dump", [] {
		KeymapData data;
		BString error;
		return DisplayKeyboard().Import(&data, &error) == B_OK;
	});
}

} // namespace

BENCHMARK(XmodmapOneKey)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DisplayStepOfOneKey)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KeymapLoadOneKey)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(ProcessStartFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(StoreWriteFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SetxkbmapSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SetxkbmapSameLayout)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KeymapNoOpLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReapplyAfterSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SwitchWithTheWatcher)
	->Iterations(3)
	->Unit(benchmark::kMillisecond)
	->UseRealTime();
BENCHMARK(XkbcompDumps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(KeymapImport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImportInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
