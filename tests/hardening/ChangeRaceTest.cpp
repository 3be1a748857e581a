// Two instances changing the keymap at the same moment, through the model's
// operations in two processes as their windows call them: each load is given
// the text its own instance wrote, and the store never holds anything but
// one whole keymap.
#include <gtest/gtest.h>

#include <KeymapParser.h>

#include <sys/stat.h>

#include <atomic>
#include <thread>

#include "HardeningProcesses.h"
#include "model/TmpFiles.h"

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

	std::string allOk;
	for (int i = 0; i < kChangesEach; i++)
		allOk += "ok\n";
	EXPECT_EQ(firstEnd.status, 0);
	EXPECT_EQ(firstEnd.output, allOk);
	EXPECT_EQ(secondEnd.status, 0);
	EXPECT_EQ(secondEnd.output, allOk);
	EXPECT_GT(watcher.Reads(), 0);
	EXPECT_EQ(watcher.Broken(), "");
	// The store is the last whole keymap that one of them loaded.
	const std::string store = StoreText();
	EXPECT_TRUE(
		store == ReadFile(firstFinal) || store == ReadFile(secondFinal));
}

} // namespace
