// `keymap --watch` on an Xvfb of the test's own: the changes come back after
// a layout switch and after the keymap is loaded afresh, the watcher's own
// loads set nothing off, one watcher runs per display, and it gives way to
// something that keeps resetting the keyboard.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

#include <KeyCodes.h>
#include <KeymapWriter.h>

#include "e2e/ChildProcess.h"
#include "DisplaySnapshot.h"
#include "KeymapFixtures.h"
#include "common/WaitUntil.h"
#include "common/XvfbServer.h"
#include "keymap/RunKeymap.h"

using namespace BPrivate;

extern char** environ;

namespace {

const unsigned kXKeyA = 38;
const char kApplied[] = "the changes are applied to display";

std::vector<std::string>
OwnEnvironment()
{
	std::vector<std::string> environment;
	for (char** entry = environ; *entry != nullptr; entry++)
		environment.push_back(*entry);
	return environment;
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

	// A watcher of the test's display, or of `display` as DISPLAY spells
	// it.
	std::unique_ptr<e2e::ChildProcess> StartWatcher(
		const std::string& name, const std::string& display = "")
	{
		std::vector<std::string> environment;
		for (const std::string& entry : OwnEnvironment()) {
			if (display.empty() || !entry.starts_with("DISPLAY="))
				environment.push_back(entry);
		}
		if (!display.empty())
			environment.push_back("DISPLAY=" + display);
		return std::make_unique<e2e::ChildProcess>(
			std::vector<std::string>{"keymap", "--watch"}, environment,
			std::string(getenv("XDG_CONFIG_HOME")) + "/" + name);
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

	// Lets the watcher see what there is to see.
	void Settle()
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(300));
	}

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
	Settle();
	EXPECT_EQ(Count(watcher->Errors(), kApplied), 0) << watcher->Errors();

	// The desktop switches to de: the new base is recorded, the change put
	// on it, and de's own keys stay (key 52 types y).
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "de"}), 0);
	ASSERT_TRUE(WaitForTheChange());
	EXPECT_TRUE(WaitForTheBase("de"));
	EXPECT_EQ(DisplaySnapshot(fServer.Name()).Syms(52, 0, 0),
		std::vector<xkb_keysym_t>{XKB_KEY_y});
	Settle();
	EXPECT_EQ(Count(watcher->Errors(), kApplied), 1) << watcher->Errors();

	// The keymap loaded afresh by someone else.
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "us"}), 0);
	ASSERT_TRUE(WaitForTheChange());
	Settle();
	ASSERT_EQ(Count(watcher->Errors(), kApplied), 2) << watcher->Errors();
	KeymapRun xkbcomp = RunWithInput(
		{"xkbcomp", "-w", "0", "-", fServer.Name()}, kFreshDesktopKeymap);
	ASSERT_EQ(xkbcomp.status, 0) << xkbcomp.err;
	ASSERT_TRUE(WaitForTheChange());
	Settle();
	// One apply for each event from outside, none for its own loads.
	EXPECT_EQ(Count(watcher->Errors(), kApplied), 3) << watcher->Errors();

	kill(watcher->Pid(), SIGTERM);
	EXPECT_EQ(watcher->Wait(2000), 0);
}

// However DISPLAY spells the display, it is one display.
TEST_F(WatcherTest, OneWatcherRunsPerDisplay)
{
	auto first = StartWatcher("first");
	ASSERT_TRUE(WaitForTheChange());
	const std::string number = fServer.Name().substr(1);
	for (const std::string& spelling : {":" + number, ":" + number + ".0",
			 "unix:" + number, "unix:" + number + ".0"}) {
		auto second = StartWatcher("second", spelling);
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
	auto hostile = StartWatcher("hostile", ":\x1b]0;owned\x07");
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
			ASSERT_TRUE(WaitForTheChange()) << round;
		}
		Settle();
	}
	std::string errors = watcher->Errors();
	EXPECT_EQ(Count(errors, kApplied), 3) << errors;
	EXPECT_EQ(
		Count(errors, "something keeps putting another keymap on display"), 1)
		<< errors;
	EXPECT_EQ(DisplaySnapshot(fServer.Name()).Syms(kXKeyA, 0, 0),
		std::vector<xkb_keysym_t>{XKB_KEY_a});
}

TEST_F(WatcherTest, AUserWithNoChangesGetsNothingApplied)
{
	ASSERT_EQ(RunKeymap({"--import"}).status, 0);
	auto watcher = StartWatcher("watcher");
	Settle();
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "de"}), 0);
	DisplaySnapshot de(fServer.Name());
	Settle();
	EXPECT_EQ(Count(watcher->Errors(), kApplied), 0) << watcher->Errors();
	EXPECT_EQ(Lines(DisplaySnapshot(fServer.Name()).DifferencesFrom(de)), "");
	// The store follows the desktop all the same.
	EXPECT_TRUE(WaitForTheBase("de"));
}

TEST_F(WatcherTest, EndsWithTheServer)
{
	auto watcher = StartWatcher("watcher");
	ASSERT_EQ(Setxkbmap(fServer.Name(), {"-layout", "de"}), 0);
	ASSERT_TRUE(watcher->WaitForErrors(kApplied));
	fServer.Kill();
	EXPECT_EQ(watcher->Wait(3000), 0);
}
