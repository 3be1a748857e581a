// Two instances changing the keymap at the same moment, through the model's
// operations in two processes as their windows call them: each load is given
// the text its own instance wrote, the store never holds anything but one
// whole keymap, and no change that was reported done is undone by the
// other's: a change made on a snapshot that the other has overtaken is
// refused, and the changer makes it again.
#include <gtest/gtest.h>

#include <KeymapParser.h>

#include <sys/stat.h>

#include <atomic>
#include <map>
#include <thread>
#include <utility>

#include "HardeningProcesses.h"
#include "model/TmpFiles.h"
#include "model/keymap.h"

namespace {

const int kChangesEach = 12;

// Stands in for the keymap command: records the text it is given as
// <caller's pid>.last, then hands that same text to the real command.
std::string
RecordingKeymap(const std::string& log)
{
	return "#!/bin/sh\n"
		   "cat > '"
		+ log
		+ "'/$PPID.last || exit 1\n"
		  "exec '"
		+ BuiltProgram("keymap") + "' \"$@\" < '" + log + "'/$PPID.last\n";
}

// Reads the store over and over while the changes run; every read must be
// one whole keymap.
class StoreWatcher {
public:
	StoreWatcher() :
		fThread([this] { Watch(); })
	{
	}

	~StoreWatcher() { Stop(); }

	void Stop()
	{
		fStop = true;
		if (fThread.joinable())
			fThread.join();
	}

	int Reads() const { return fReads; }
	const std::string& Broken() const { return fBroken; }

private:
	void Watch()
	{
		while (!fStop) {
			const std::string text = StoreText();
			if (text.empty())
				continue;
			fReads++;
			BPrivate::KeymapData data;
			BString error;
			if (BPrivate::ParseKeymapSource(
					text.data(), text.size(), &data, &error)
					!= B_OK
				&& fBroken.empty())
				fBroken = error.String();
		}
	}

	std::atomic<bool> fStop = false;
	std::atomic<int> fReads = 0;
	std::string fBroken;
	std::thread fThread;
};

// What the changes of one instance left in the store: per key and table,
// the character of the last one.
typedef std::map<std::pair<int, int>, int> Cells;

Cells
CellsLoaded(int firstKey)
{
	Cells cells;
	for (int i = 0; i < kChangesEach; i++)
		cells[{firstKey + i % 8, 1 + i % 9}] = 0xC0 + i % 64;
	return cells;
}

class ChangeRace : public TmpFiles {
protected:
	void TearDown() override
	{
		unsetenv("ZORVEL_HARDENING_LOG");
		TmpFiles::TearDown();
	}
};

TEST_F(ChangeRace, EachInstanceLoadsItsOwnFileAndTheStoreStaysWhole)
{
	const std::string log = ScratchPath("log");
	ASSERT_EQ(mkdir(log.c_str(), 0700), 0);
	FakeKeymap(RecordingKeymap(log));
	setenv("ZORVEL_HARDENING_LOG", log.c_str(), 1);

	StoreWatcher watcher;
	const std::string changes = std::to_string(kChangesEach);
	const std::string fake = ScratchPath("fake");
	Spawned first =
		Spawn({BuiltProgram("hardening_changer"), "32", changes, fake});
	Spawned second =
		Spawn({BuiltProgram("hardening_changer"), "48", changes, fake});
	const std::string firstFinal =
		log + "/" + std::to_string(first.Pid()) + ".final";
	const std::string secondFinal =
		log + "/" + std::to_string(second.Pid()) + ".final";
	const Finished firstEnd = first.Finish();
	const Finished secondEnd = second.Finish();
	watcher.Stop();

	EXPECT_GT(watcher.Reads(), 0);
	EXPECT_EQ(watcher.Broken(), "");
	std::string allOk;
	for (int i = 0; i < kChangesEach; i++)
		allOk += "ok\n";
	EXPECT_EQ(firstEnd.output, allOk);
	EXPECT_EQ(secondEnd.output, allOk);
	const BKeymap store;
	for (const Cells& loaded : {CellsLoaded(32), CellsLoaded(48)}) {
		for (const auto& [where, character] : loaded)
			EXPECT_EQ(
				store.GetKey(where.first, where.second).GetUtf8(), character)
				<< "key " << where.first << " table " << where.second;
	}
	// The store is the last whole keymap that one of them loaded.
	const std::string text = StoreText();
	EXPECT_TRUE(text == ReadFile(firstFinal) || text == ReadFile(secondFinal));
}

} // namespace
