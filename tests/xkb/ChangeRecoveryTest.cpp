// A change of the system keymap killed between its steps (strace, at the
// system call on the file each step writes) and then the next load, or a
// watcher that starts: the display, the store and the XKB option end in
// step, all the old change or all the new one, and the intent record is
// gone.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unistd.h>

#include <KeyCodes.h>
#include <KeymapWriter.h>

#include "DisplaySnapshot.h"
#include "KeymapFixtures.h"
#include "common/StraceKill.h"
#include "common/WaitUntil.h"
#include "common/XvfbServer.h"
#include "e2e/ChildProcess.h"
#include "keymap/RunKeymap.h"

using namespace BPrivate;

extern char** environ;

namespace {

std::string
Config()
{
	return getenv("XDG_CONFIG_HOME");
}

std::string
IntentPath()
{
	return Config() + "/zorvel/system.keymap.intent";
}

// strace's -P does not match the target of rename(2), so the renames are
// counted: the intent record's, the store's, then the option's files, its
// rules/zorvel the fifth.
struct KillPoint {
	const char* step;
	const char* syscall;
	int when;
	std::string path; // in the config folder, or empty for any
	bool changeKept; // the new change holds afterwards
};

enum Follower {
	kNextLoad,
	kWatcher,
	// A load without a display first: it brings the option in step but
	// cannot bring the display, so the record stays for the next load.
	kLoadWithoutDisplay
};

struct RecoveryCase {
	KillPoint kill;
	Follower follower;
};

void
PrintTo(const RecoveryCase& recovery, std::ostream* out)
{
	const char* const followers[] = {", the next load", ", a watcher starts",
		", a load without a display, then the next load"};
	*out << recovery.kill.step << followers[recovery.follower];
}

// What display, store and option hold at one moment.
struct State {
	DisplaySnapshot display;
	std::string store;
	DisplaySnapshot option;
};

DisplaySnapshot
CompiledOption()
{
	KeymapRun run = RunWithInput({"xkbcli", "compile-keymap", "--layout", "us",
		"--options", "zorvel:changes"});
	EXPECT_EQ(run.status, 0) << run.err;
	xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_DEFAULT_INCLUDES);
	xkb_keymap* keymap = xkb_keymap_new_from_string(context, run.out.c_str(),
		XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
	xkb_context_unref(context);
	EXPECT_NE(keymap, nullptr);
	DisplaySnapshot snapshot(keymap);
	xkb_keymap_unref(keymap);
	return snapshot;
}

class ChangeRecovery : public ::testing::TestWithParam<RecoveryCase> {
protected:
	void SetUp() override
	{
		if (FindStrace().empty())
			GTEST_SKIP() << "strace is not installed";
		ASSERT_FALSE(fServer.Name().empty()) << "cannot start Xvfb";
		setenv("DISPLAY", fServer.Name().c_str(), 1);
		ASSERT_EQ(
			Setxkbmap(fServer.Name(), {"-layout", "us", "-option", ""}), 0);
		ASSERT_EQ(RunKeymap({"--import"}).status, 0);
		fOldText = WithKeyA(RunKeymap({"-d"}).out, "\u00e9");
		fNewText = WithKeyA(fOldText, "\u00e8");
		Load(fNewText);
		fNew = Now();
		Load(fOldText);
		fOld = Now();
	}

	void TearDown() override { unsetenv("DISPLAY"); }

	static std::string WithKeyA(const std::string& text, const char* utf8)
	{
		KeymapData data = Parse(text);
		data.tables[kNormalTable - 1][kKeyA] = Entry(utf8);
		BString written = WriteKeymapSource(data);
		return std::string(written.String(), written.Length());
	}

	static void Load(const std::string& text)
	{
		KeymapRun run = RunKeymap({"-l"}, text);
		ASSERT_EQ(run.status, 0) << run.err;
	}

	State Now() const
	{
		return State{DisplaySnapshot(fServer.Name()), RunKeymap({"-d"}).out,
			CompiledOption()};
	}

	XvfbServer fServer;
	std::string fOldText, fNewText;
	std::optional<State> fOld, fNew;
};

TEST_P(ChangeRecovery, LeavesDisplayStoreAndOptionInStep)
{
	const RecoveryCase& recovery = GetParam();
	const KillPoint& kill = recovery.kill;
	std::vector<std::string> argv = StraceKilling(
		kill.syscall, kill.when, kill.path.empty() ? "" : Config() + kill.path);
	argv.insert(argv.end(),
		{std::string(getenv("ZORVEL_BUILD_DIR")) + "/bin/keymap", "-l"});
	ASSERT_EQ(RunWithInput(argv, fNewText).status, -SIGKILL);

	const bool recovered = kill.when > 1 || !kill.path.empty();
	const State& expected = kill.changeKept ? *fNew : *fOld;
	if (recovery.follower == kLoadWithoutDisplay) {
		KeymapRun alone =
			RunKeymap({"-l"}, RunKeymap({"-d"}).out, {"DISPLAY="});
		EXPECT_EQ(alone.status, 0) << alone.err;
		EXPECT_EQ(access(IntentPath().c_str(), F_OK) == 0, recovered);
		EXPECT_EQ(Lines(CompiledOption().DifferencesFrom(expected.option)), "");
	}
	std::string told;
	if (recovery.follower == kWatcher) {
		e2e::ChildProcess watcher({"keymap", "--watch"}, e2e::OwnEnvironment(),
			Config() + "/watcher");
		EXPECT_TRUE(
			WaitUntil([] { return access(IntentPath().c_str(), F_OK) != 0; }));
		watcher.Stop();
		told = watcher.Errors();
	} else {
		KeymapRun next = RunKeymap({"-l"}, RunKeymap({"-d"}).out);
		EXPECT_EQ(next.status, 0) << next.err;
		told = next.err;
	}
	EXPECT_NE(access(IntentPath().c_str(), F_OK), 0);
	const State now = Now();
	EXPECT_EQ(now.store, expected.store);
	EXPECT_EQ(Lines(now.display.DifferencesFrom(expected.display)), "");
	EXPECT_EQ(Lines(now.option.DifferencesFrom(expected.option)), "");
	EXPECT_EQ(told.find("a change of the system keymap was cut short")
			!= std::string::npos,
		recovered)
		<< told;
}

const KillPoint kKillPoints[] = {
	{"before the intent record", "rename", 1, "", false},
	{"between the display and the store", "rename", 2, "", false},
	{"between the store and the option's switch", "rename", 5, "", true},
	{"before the intent record goes", "unlink", 1,
		"/zorvel/system.keymap.intent", true},
};

std::vector<RecoveryCase>
Cases()
{
	std::vector<RecoveryCase> cases;
	for (const KillPoint& kill : kKillPoints) {
		for (Follower follower : {kNextLoad, kWatcher, kLoadWithoutDisplay})
			cases.push_back(RecoveryCase{kill, follower});
	}
	return cases;
}

INSTANTIATE_TEST_SUITE_P(Kills, ChangeRecovery, ::testing::ValuesIn(Cases()));

} // namespace
