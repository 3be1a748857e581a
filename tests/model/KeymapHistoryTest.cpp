#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>

#include "CharBytes.h"
#include "model/keymap.h"
#include "model/keymap_history.h"
#include "model/keymap_load.h"
#include "StoreFixture.h"
#include "TmpFiles.h"

namespace {

// The character key 0x26 types in the normal table.
char
KeyCharacter()
{
	return BKeymap().GetKey(0x26, 1).GetUtf8();
}

// A change of the program's that takes its snapshot when it runs: key
// `key` types `c` in the normal table.
KeymapStatus
ChangeKey(int key, char c)
{
	return KeymapHistory().Change([key, c] {
		BKeymap keymap;
		keymap.SetKey(key, 1, CharOf(c));
		return StartLoadKeymap(keymap);
	});
}

class History : public TmpFiles {
protected:
	void SetUp() override
	{
		TmpFiles::SetUp();
		LoadIntoStore(FixtureText("small.keymap"));
		fFirst = KeyCharacter();
	}

	// A change of the program's: key 0x26 types `c`. A new history each
	// time, as after a restart: all it knows is in its file.
	void Change(char c)
	{
		BKeymap keymap;
		keymap.SetKey(0x26, 1, CharOf(c));
		const KeymapStatus status = KeymapHistory().Change(
			[&keymap] { return StartLoadKeymap(keymap); });
		ASSERT_TRUE(status.ok) << status.reason.String();
	}

	void ExpectMove(bool undo, char expected)
	{
		const KeymapStatus status =
			undo ? KeymapHistory().Undo() : KeymapHistory().Redo();
		ASSERT_TRUE(status.ok) << status.reason.String();
		EXPECT_EQ(KeyCharacter(), expected);
	}

	void ExpectRefused(bool undo, const char* reason)
	{
		const std::string store = ReadFile(StorePath());
		const std::string history = ReadFile(KeymapHistory().Path().String());
		const KeymapStatus status =
			undo ? KeymapHistory().Undo() : KeymapHistory().Redo();
		EXPECT_FALSE(status.ok);
		EXPECT_NE(
			std::string(status.reason.String()).find(reason), std::string::npos)
			<< status.reason.String();
		EXPECT_EQ(ReadFile(StorePath()), store);
		EXPECT_EQ(ReadFile(KeymapHistory().Path().String()), history);
	}

	static std::string StorePath()
	{
		return ScratchPath("zorvel/system.keymap");
	}

	char fFirst;
};

TEST_F(History, UndoAndRedoWalkTheStepsIncludingOnesMadeOutside)
{
	Change('x');
	Change('y');
	// Another `keymap -l` is a step of its own.
	LoadIntoStore(
		WithLine(SourceOf(BKeymap()), "Key 0x26 = 'y'", "Key 0x26 = 'z'"));
	ExpectMove(true, 'y');
	ExpectMove(true, 'x');
	ExpectMove(true, fFirst);
	ExpectRefused(true, "There is no change to undo.");
	ExpectMove(false, 'x');
	ExpectMove(false, 'y');
	ExpectMove(false, 'z');
	ExpectRefused(false, "There is no undone change to redo.");
}

TEST_F(History, ANewChangeLetsTheUndoneStepsGo)
{
	Change('x');
	Change('y');
	ExpectMove(true, 'x');
	Change('w');
	ExpectRefused(false, "There is no undone change to redo.");
	ExpectMove(true, 'x');
	ExpectMove(true, fFirst);
}

// Neither a load refused before its command nor a command that fails (the
// history is read while it runs) leaves a step, and each says why.
TEST_F(History, AChangeThatFailsIsNoStep)
{
	Change('x');
	const std::string history = ReadFile(KeymapHistory().Path().String());
	const KeymapStatus refused = KeymapHistory().Change([] {
		return KeymapLoad(KeymapStatus{false, BString("refused")});
	});
	EXPECT_FALSE(refused.ok);
	EXPECT_EQ(refused.reason, "refused");
	FakeKeymap("#!/bin/sh\necho 'keymap: the display refused' >&2\nexit 1\n");
	const KeymapStatus failed = ChangeKey(0x26, 'y');
	EXPECT_FALSE(failed.ok);
	EXPECT_EQ(failed.reason, "keymap: the display refused");
	SetKeymapFolderForTesting(nullptr);
	EXPECT_EQ(ReadFile(KeymapHistory().Path().String()), history);
	ExpectMove(true, fFirst);
	ExpectRefused(true, "There is no change to undo.");
}

TEST_F(History, AnUndoThatCannotLoadLeavesKeymapAndHistoryAsTheyWere)
{
	Change('x');
	FakeKeymap("#!/bin/sh\necho 'keymap: the display refused' >&2\nexit 1\n");
	ExpectRefused(true, "the display refused");
	SetKeymapFolderForTesting(nullptr);
	ExpectMove(true, fFirst);
}

TEST_F(History, KeepsTheLastHundredSteps)
{
	const char kCycle[] = "abcdefghijklmnopqrstuvwxyz";
	const int changes = KeymapHistory::kMaxSteps + 1;
	for (int i = 0; i < changes; i++)
		Change(kCycle[i % 26]);
	for (int i = changes - 2; i >= 0; i--)
		ExpectMove(true, kCycle[i % 26]);
	ExpectRefused(true, "There is no change to undo.");
}

// The history is replaced, never written through: a link or a FIFO there
// starts a new one and is left alone, and nothing blocks.
TEST_F(History, ALinkOrAFifoAtItsPathIsReplacedNotFollowed)
{
	const std::string path = KeymapHistory().Path().String();
	const std::string target = ScratchPath("link-target");
	WriteFile(target, "not a history");
	ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
	Change('x');
	EXPECT_EQ(ReadFile(target), "not a history");
	ASSERT_EQ(unlink(path.c_str()), 0);
	ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
	Change('y');
	struct stat info;
	ASSERT_EQ(lstat(path.c_str(), &info), 0);
	EXPECT_TRUE(S_ISREG(info.st_mode));
	ExpectMove(true, 'x');
	ExpectRefused(true, "There is no change to undo.");
}

} // namespace

namespace {

// Makes `count` changes of key `key` in a process of its own, as a second
// program on another display of the same user does; its pid.
pid_t
StartChanger(int key, int count)
{
	const pid_t pid = fork();
	if (pid != 0)
		return pid;
	for (int i = 0; i < count; i++) {
		const KeymapStatus status = ChangeKey(key, 'a' + i);
		if (!status.ok) {
			fprintf(stderr, "change %d of key %d: %s\n", i, key,
				status.reason.String());
			_exit(1);
		}
	}
	_exit(0);
}

} // namespace

// Two programs changing at once take turns on the history: every change
// of both is done and is a step of its own, and Undo walks back through
// all of them to the keymap before the first. (Without the lock, a change
// runs on a store that the other program's load has just replaced, and is
// refused, or a history written from an old read drops the other's step.)
TEST_F(History, TwoProgramsChangingAtOnceKeepEveryStep)
{
	const int kChanges = 12;
	const std::string first = SourceOf(BKeymap());
	const pid_t one = StartChanger(0x26, kChanges);
	const pid_t other = StartChanger(0x27, kChanges);
	for (pid_t pid : {one, other}) {
		int status = -1;
		ASSERT_EQ(waitpid(pid, &status, 0), pid);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	}
	EXPECT_EQ(BKeymap().GetKey(0x26, 1).GetUtf8(), 'a' + kChanges - 1);
	EXPECT_EQ(BKeymap().GetKey(0x27, 1).GetUtf8(), 'a' + kChanges - 1);

	std::set<std::string> seen{SourceOf(BKeymap())};
	for (int step = 0; step < 2 * kChanges; step++) {
		const KeymapStatus status = KeymapHistory().Undo();
		ASSERT_TRUE(status.ok)
			<< "step " << step << ": " << status.reason.String();
		EXPECT_TRUE(seen.insert(SourceOf(BKeymap())).second) << step;
	}
	EXPECT_EQ(SourceOf(BKeymap()), first);
	ExpectRefused(true, "There is no change to undo.");
}

// A lock file that is not a regular file is never waited on, and nothing
// changes.
TEST_F(History, ALockThatIsNoRegularFileRefusesAtOnce)
{
	const std::string lock =
		KeymapHistory().Path().String() + std::string(".lock");
	ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
	const std::string store = ReadFile(StorePath());
	const KeymapStatus status = ChangeKey(0x26, 'x');
	EXPECT_FALSE(status.ok);
	EXPECT_EQ(std::string(status.reason.String()),
		"Nothing changed: the history's lock " + lock
			+ " is not a regular file.");
	EXPECT_EQ(ReadFile(StorePath()), store);
	ExpectRefused(true, "is not a regular file.");
	ASSERT_EQ(unlink(lock.c_str()), 0);
	ASSERT_TRUE(ChangeKey(0x26, 'x').ok);
	ExpectMove(true, fFirst);
}
