// `keymap --watch` on an Xvfb of the test's own: the changes come back after
// a layout switch and after the keymap is loaded afresh, the watcher's own
// loads set nothing off, one watcher runs per display, it gives way to
// something that keeps resetting the keyboard and comes back by itself, it
// outlives a re-apply that fails, and it costs nothing where there is
// nothing to keep in force.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <poll.h>
#include <sys/stat.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <KeyCodes.h>
#include <KeymapWriter.h>

#include "e2e/ChildProcess.h"
#include "DisplaySnapshot.h"
#include "KeymapFixtures.h"
#include "common/ChildSignals.h"
#include "common/WaitUntil.h"
#include "common/XvfbServer.h"
#include "keymap/RunKeymap.h"

using namespace BPrivate;

extern char** environ;

namespace {

const unsigned kXKeyA = 38;
const char kApplied[] = "the changes are applied to display";

// The program of that name on PATH, for a stand-in that runs it after all.
std::string
ProgramOnPath(const std::string& name)
{
	std::string path = getenv("PATH");
	for (size_t start = 0; start <= path.size();) {
		size_t end = std::min(path.find(':', start), path.size());
		std::string candidate = path.substr(start, end - start) + "/" + name;
		if (access(candidate.c_str(), X_OK) == 0)
			return candidate;
		start = end + 1;
	}
	return name;
}

int
Count(const std::string& text, const std::string& part)
{
	int count = 0;
	for (size_t at = text.find(part); at != std::string::npos;
		 at = text.find(part, at + 1))
		count++;
	return count;
}

// How many sockets process `pid` has open.
int
SocketCount(pid_t pid)
{
	int count = 0;
	const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
	std::error_code error;
	for (const auto& entry :
		std::filesystem::directory_iterator(folder, error)) {
		std::error_code unreadable;
		count += std::filesystem::read_symlink(entry.path(), unreadable)
					 .string()
					 .starts_with("socket:");
	}
	return count;
}

// Whether process `pid` holds an flock on the file at `path`, as
// /proc/locks lists it ("1: FLOCK ADVISORY WRITE <pid> <dev>:<inode> ...";
// a waiter's line has "->" after the number); reading it takes no lock that
// a watcher could meet.
bool
HoldsFlock(pid_t pid, const std::string& path)
{
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
		return false;
	const std::string inode = ":" + std::to_string(info.st_ino);
	std::ifstream locks("/proc/locks");
	for (std::string line; std::getline(locks, line);) {
		std::istringstream fields(line);
		std::string number, kind, advisory, mode, holder, device;
		fields >> number >> kind >> advisory >> mode >> holder >> device;
		if (kind == "FLOCK" && holder == std::to_string(pid)
			&& device.ends_with(inode))
			return true;
	}
	return false;
}

// Sets the root property a watcher started with ZORVEL_KEYMAP_TEST_PINGS
// deletes once it has handled everything before it (what a load set off
// included) and waits again; whether it did within `timeoutMs`.
bool
WatcherAnswersPing(const std::string& displayName, int timeoutMs = 5000)
{
	Display* display = XOpenDisplay(displayName.c_str());
	if (display == nullptr)
		return false;
	const Window root = DefaultRootWindow(display);
	const Atom ping = XInternAtom(display, "_ZORVEL_TEST_PING", False);
	XSelectInput(display, root, PropertyChangeMask);
	const long value = 1;
	XChangeProperty(display, root, ping, XA_CARDINAL, 32, PropModeReplace,
		reinterpret_cast<const unsigned char*>(&value), 1);
	XFlush(display);
	bool answered = false;
	pollfd ready = {ConnectionNumber(display), POLLIN, 0};
	const auto end =
		std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
	while (!answered && std::chrono::steady_clock::now() < end) {
		if (XPending(display) == 0) {
			poll(&ready, 1, 50);
			continue;
		}
		XEvent event;
		XNextEvent(display, &event);
		answered = event.type == PropertyNotify && event.xproperty.atom == ping
			&& event.xproperty.state == PropertyDelete;
	}
	XCloseDisplay(display);
	return answered;
}

class WatcherTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		ASSERT_FALSE(fServer.Name().empty()) << "cannot start Xvfb";
		setenv("DISPLAY", fServer.Name().c_str(), 1);
		ASSERT_EQ(
			Setxkbmap(fServer.Name(), {"-layout", "us", "-option", ""}), 0);
		ASSERT_EQ(RunKeymap({"--import"}).status, 0);
		KeymapData changed = Parse(RunKeymap({"-d"}).out);
		changed.tables[kNormalTable - 1][kKeyA] = Entry("\u00e9");
		BString text = WriteKeymapSource(changed);
		ASSERT_EQ(
			RunKeymap({"-l"}, std::string(text.String(), text.Length())).status,
			0);
	}

	void TearDown() override { unsetenv("DISPLAY"); }

	// `extra` entries ("NAME=value") go before the test's own, so that they
	// win.
	std::unique_ptr<e2e::ChildProcess> StartWatcher(
		const std::string& name, const std::vector<std::string>& extra = {})
	{
		std::vector<std::string> environment = extra;
		environment.push_back("ZORVEL_KEYMAP_TEST_PINGS=1");
		for (const std::string& entry : e2e::OwnEnvironment())
			environment.push_back(entry);
		return std::make_unique<e2e::ChildProcess>(
			std::vector<std::string>{"keymap", "--watch"}, environment,
			ConfigHome() + "/" + name);
	}

	static std::string ConfigHome() { return getenv("XDG_CONFIG_HOME"); }

	// After its one applied line, the watcher says the display went and
	// ends as a success.
	void ExpectEndsWithTheServer(e2e::ChildProcess& watcher)
	{
		EXPECT_EQ(watcher.Wait(3000), 0);
		EXPECT_EQ(Count(watcher.Errors(), "\n"), 1 + 1) << watcher.Errors();
		EXPECT_EQ(Count(watcher.Errors(),
					  "keymap: display " + fServer.Name()
						  + " went away; the watcher ends\n"),
			1)
			<< watcher.Errors();
	}

	// Waits until key A types é again (the changes are in force).
	bool WaitForTheChange(int timeoutMs = 5000)
	{
		return WaitUntil(
			[this] {
				return DisplaySnapshot(fServer.Name()).Syms(kXKeyA, 0, 0)
					== std::vector<xkb_keysym_t>{XKB_KEY_eacute};
			},
			timeoutMs);
	}

	// Waits until the store records the layout as its base: the watcher
	// writes the store after the display has the change.
	bool WaitForTheBase(const std::string& layout)
	{
		return WaitUntil([&] {
			return RunKeymap({"-d"}).out.find(
					   "\n# Base: rules=evdev model=pc105 layout=" + layout
					   + " ")
				!= std::string::npos;
		});
	}

	// Waits until the watcher has said `count` times that it re-applied.
	static bool WaitForApplies(const e2e::ChildProcess& watcher, int count)
	{
		return WaitUntil(
			[&] { return Count(watcher.Errors(), kApplied) == count; });
	}

	// Waits until the watcher has handled what there is to see.
	bool Settled() { return WatcherAnswersPing(fServer.Name()); }

	XvfbServer fServer;
};

// The desktop's own keymap loaded again, as a server reset or a new
// keyboard gives it (two spare types, so that the server takes it after
// the overlay's).
const char kFreshDesktopKeymap[] =
	"xkb_keymap {\n"
	"xkb_keycodes { include \"evdev+aliases(qwerty)\" };\n"
	"xkb_types { include \"complete\"\n"
	"\ttype \"SPARE_A\" { modifiers = none; level_name[Level1] = \"A\"; };\n"
	"\ttype \"SPARE_B\" { modifiers = none; level_name[Level1] = \"B\"; };\n"
	"};\n"
	"xkb_compat { include \"complete\" };\n"
	"xkb_symbols { include \"pc+us+inet(evdev)\" };\n"
	"};\n";

} // namespace

TEST_F(WatcherTest, TheChangesComeBackAfterASwitchAndAFreshKeymap)
{
	auto watcher = StartWatcher("watcher");
	ASSERT_TRUE(WaitForTheChange());
	ASSERT_TRUE(Settled()) << watcher->Errors();
	EXPECT_EQ(Count(watcher->Errors(), kApplied), 0) << watcher->Errors();

	// The desktop switches to de: the new base is recorded, the change put
	// on it, and de's own keys stay (key 52 types y).
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "de"}), 0);
	ASSERT_TRUE(WaitForTheChange());
	EXPECT_TRUE(WaitForTheBase("de"));
	EXPECT_EQ(DisplaySnapshot(fServer.Name()).Syms(52, 0, 0),
		std::vector<xkb_keysym_t>{XKB_KEY_y});
	EXPECT_TRUE(WaitForApplies(*watcher, 1)) << watcher->Errors();

	// The keymap loaded afresh by someone else.
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "us"}), 0);
	ASSERT_TRUE(WaitForTheChange());
	ASSERT_TRUE(WaitForApplies(*watcher, 2)) << watcher->Errors();
	KeymapRun xkbcomp = RunWithInput(
		{"xkbcomp", "-w", "0", "-", fServer.Name()}, kFreshDesktopKeymap);
	ASSERT_EQ(xkbcomp.status, 0) << xkbcomp.err;
	ASSERT_TRUE(WaitForTheChange());
	// One apply for each event from outside, none for its own loads (an
	// extra one would have counted above).
	EXPECT_TRUE(WaitForApplies(*watcher, 3)) << watcher->Errors();

	kill(watcher->Pid(), SIGTERM);
	EXPECT_EQ(watcher->Wait(2000), 0);
}

// However DISPLAY spells the display, it is one display.
TEST_F(WatcherTest, OneWatcherRunsPerDisplay)
{
	auto first = StartWatcher("first");
	// The display has the change before the watcher starts: what tells
	// that it runs is its lock.
	const std::string number = fServer.Name().substr(1);
	const std::string lock =
		ConfigHome() + "/zorvel/watch-_" + number + ".lock";
	ASSERT_TRUE(WaitUntil([&] { return HoldsFlock(first->Pid(), lock); }))
		<< first->Errors();
	for (const std::string& spelling : {":" + number, ":" + number + ".0",
			 "unix:" + number, "unix:" + number + ".0"}) {
		auto second = StartWatcher("second", {"DISPLAY=" + spelling});
		EXPECT_EQ(second->Wait(3000), 0) << spelling;
		EXPECT_EQ(second->Output(),
			"keymap: a watcher runs for display " + spelling + " already\n");
	}
	EXPECT_FALSE(first->Exited());
}

// A FIFO planted as the watch lock is refused, not waited on; a DISPLAY
// with control bytes is shown with them escaped.
TEST_F(WatcherTest, RefusesAPlantedLockAndEscapesTheDisplayName)
{
	const std::string lock = std::string(getenv("XDG_CONFIG_HOME"))
		+ "/zorvel/watch-_" + fServer.Name().substr(1) + ".lock";
	ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
	auto planted = StartWatcher("planted");
	EXPECT_EQ(planted->Wait(3000), 1);
	EXPECT_EQ(planted->Errors(),
		"keymap: cannot lock " + lock + ": not a regular file\n");
	auto hostile = StartWatcher("hostile", {"DISPLAY=:\x1b]0;owned\x07"});
	EXPECT_EQ(hostile->Wait(3000), 2);
	EXPECT_EQ(
		hostile->Errors(), "keymap: cannot open display :\\x1B]0;owned\\x07\n");
}

// Something puts its own keymap back after each re-apply: the third
// re-apply within ten seconds is the last, and the watcher says once that
// it gives way.
TEST_F(WatcherTest, GivesWayToSomethingThatKeepsResettingTheKeyboard)
{
	auto watcher = StartWatcher("watcher");
	ASSERT_TRUE(WaitForTheChange());
	for (int round = 0; round < 5; round++) {
		ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "us"}), 0);
		if (round < 3) {
			ASSERT_TRUE(WaitForTheChange()) << round << watcher->Errors();
		}
		ASSERT_TRUE(Settled()) << round << watcher->Errors();
	}
	std::string errors = watcher->Errors();
	EXPECT_EQ(Count(errors, kApplied), 3) << errors;
	EXPECT_EQ(
		Count(errors, "something keeps putting another keymap on display"), 1)
		<< errors;
	EXPECT_EQ(DisplaySnapshot(fServer.Name()).Syms(kXKeyA, 0, 0),
		std::vector<xkb_keysym_t>{XKB_KEY_a});
}

// Layout switches in a row are a new base each, never a fight.
TEST_F(WatcherTest, LayoutSwitchesAreNoFight)
{
	auto watcher = StartWatcher("watcher");
	ASSERT_TRUE(WaitForTheChange());
	const char* layouts[] = {"de", "us", "fr", "us", "de"};
	for (const char* layout : layouts) {
		ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", layout}), 0);
		ASSERT_TRUE(WaitForTheBase(layout)) << layout;
		ASSERT_TRUE(WaitForTheChange()) << layout << watcher->Errors();
	}
	EXPECT_EQ(Count(watcher->Errors(), "something keeps putting"), 0)
		<< watcher->Errors();
}

// The back-off ends by itself: with nothing happening meanwhile the changes
// are back when it is over, and the next fight is said again.
TEST_F(WatcherTest, ComesBackAfterItsBackOffWithoutAnyEvent)
{
	auto watcher =
		StartWatcher("watcher", {"ZORVEL_KEYMAP_TEST_BACKOFF_SECONDS=2"});
	ASSERT_TRUE(WaitForTheChange());
	for (int fight = 1; fight <= 2; fight++) {
		// Three re-applies within 10 s, then the fight: the re-apply that
		// ended the first back-off counts too.
		for (int round = fight == 1 ? 0 : 1; round < 4; round++) {
			ASSERT_TRUE(WaitForTheChange())
				<< fight << round << watcher->Errors();
			ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "us"}), 0);
		}
		ASSERT_TRUE(WaitUntil([&] {
			return Count(watcher->Errors(), "something keeps putting") == fight;
		})) << watcher->Errors();
		EXPECT_EQ(DisplaySnapshot(fServer.Name()).Syms(kXKeyA, 0, 0),
			std::vector<xkb_keysym_t>{XKB_KEY_a});
		EXPECT_TRUE(WaitForTheChange(5000)) << fight << watcher->Errors();
	}
	EXPECT_FALSE(watcher->Exited());
}

// A re-apply that fails (the XKB option's types folder is a file) fails in
// the command alone: the watcher says why, goes on and applies the next
// time.
TEST_F(WatcherTest, OutlivesAReApplyThatFails)
{
	const std::string types = ConfigHome() + "/xkb/types";
	auto watcher = StartWatcher("watcher");
	ASSERT_TRUE(WaitForTheChange());

	std::filesystem::rename(types, types + ".kept");
	std::ofstream(types) << "";
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "us"}), 0);
	ASSERT_TRUE(watcher->WaitForErrors("cannot be written", 15000))
		<< watcher->Errors();
	EXPECT_FALSE(watcher->Exited());

	std::filesystem::remove(types);
	std::filesystem::rename(types + ".kept", types);
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "us"}), 0);
	EXPECT_TRUE(WaitForTheChange()) << watcher->Errors();
	EXPECT_FALSE(watcher->Exited());
}

// The programs a watcher has run start with the default signal mask and
// dispositions, not with the SIGTERM and SIGINT it blocks: its re-apply, a
// `keymap --apply` found beside the watcher's own binary (here a copy of it
// under another name, beside a `keymap` that reports and runs the real one).
TEST_F(WatcherTest, ItsProgramsStartClean)
{
	const std::string folder = ConfigHome() + "/probe";
	const std::string report = ConfigHome() + "/probe.txt";
	std::filesystem::create_directory(folder);
	std::filesystem::copy_file(
		ProgramOnPath("keymap"), folder + "/zorvel-watch");
	std::filesystem::copy_file(
		std::string(getenv("ZORVEL_BUILD_DIR")) + "/bin/signal_probe",
		folder + "/keymap");
	std::vector<std::string> environment = {"SIGNAL_PROBE_REPORT=" + report,
		"SIGNAL_PROBE_PROGRAM=" + ProgramOnPath("keymap")};
	for (const std::string& entry : e2e::OwnEnvironment()) {
		environment.push_back(entry.rfind("PATH=", 0) == 0
				? "PATH=" + folder + ":" + getenv("PATH")
				: entry);
	}
	e2e::ChildProcess watcher(
		{"zorvel-watch", "--watch"}, environment, ConfigHome() + "/watcher");
	ASSERT_TRUE(WaitForTheChange());
	std::filesystem::remove(report);
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "us"}), 0);
	ASSERT_TRUE(WaitForTheChange());
	ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(report); }));
	EXPECT_EQ(BlockedAndIgnored(ReadFile(report)), "blocked 0 ignored 0");
}

// Autostart runs a watcher at every login: where there is nothing to keep
// in force it ends at once and writes nothing.
TEST_F(WatcherTest, EndsAtOnceWithNothingToKeepInForce)
{
	ASSERT_EQ(RunKeymap({"--import"}).status, 0);
	struct Case {
		const char* name;
		std::vector<std::string> environment;
		const char* errors;
		const char* output;
	} cases[] = {
		{"no changes", {}, "", ""},
		{"no display", {"DISPLAY="},
			"keymap: no X display to watch (DISPLAY is not set)\n", ""},
		{"wayland", {"WAYLAND_DISPLAY=wayland-0"}, "",
			"keymap: a Wayland session, whose keyboard the compositor sets;"
			" nothing to watch\n"},
	};
	auto listing = [] {
		std::vector<std::string> names;
		for (const auto& entry :
			std::filesystem::directory_iterator(ConfigHome() + "/zorvel"))
			names.push_back(entry.path().filename());
		std::sort(names.begin(), names.end());
		return names;
	};
	const std::vector<std::string> before = listing();
	for (const Case& test : cases) {
		auto watcher = StartWatcher(test.name, test.environment);
		EXPECT_EQ(watcher->Wait(3000), 0) << test.name;
		EXPECT_EQ(watcher->Errors(), test.errors) << test.name;
		EXPECT_EQ(watcher->Output(), test.output) << test.name;
	}
	EXPECT_EQ(listing(), before);
}

TEST_F(WatcherTest, EndsWithTheServer)
{
	auto watcher = StartWatcher("watcher");
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "de"}), 0);
	ASSERT_TRUE(watcher->WaitForErrors(kApplied));
	fServer.Kill();
	ExpectEndsWithTheServer(*watcher);
}

// The server goes while the watcher reads the layout a switch brought:
// the server is held still once the watcher has the switch's notice, and
// killed once the watcher has connected to read the layout.
TEST_F(WatcherTest, EndsWithTheServerGoneWhileItReadsTheLayout)
{
	auto watcher = StartWatcher("watcher");
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "de"}), 0);
	ASSERT_TRUE(watcher->WaitForErrors(kApplied));
	const int idle = SocketCount(watcher->Pid());
	ASSERT_EQ(kill(watcher->Pid(), SIGSTOP), 0);
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "us"}), 0);
	ASSERT_EQ(kill(fServer.Pid(), SIGSTOP), 0);
	ASSERT_EQ(kill(watcher->Pid(), SIGCONT), 0);
	const bool reading =
		WaitUntil([&] { return SocketCount(watcher->Pid()) > idle; });
	fServer.Kill();
	ASSERT_TRUE(reading);
	ExpectEndsWithTheServer(*watcher);
}
