// A change killed with SIGKILL at one exact step, in the changing process or
// in the keymap command it runs: the store is still one whole keymap (the
// old one before the command's rename, the new one after it), and the next
// change goes through.
#include <gtest/gtest.h>

#include <KeymapParser.h>

#include <glob.h>
#include <unistd.h>

#include "HardeningProcesses.h"
#include "common/StraceKill.h"
#include "model/keymap.h"
#include "model/keymap_commands.h"
#include "model/TmpFiles.h"

namespace {

// The command renames (and syncs) the record of its change first, then the
// store.
const char* const kRenames = "rename,renameat,renameat2";
const int kChangedKey = 38;

struct KillPoint {
	const char* step;
	bool inCommand; // kill the keymap command, else the changing process
	const char* syscalls; // killed on entering the when'th of these
	int when;
	bool changeKept; // the store ends with the change
};

void
PrintTo(const KillPoint& point, std::ostream* out)
{
	*out << point.step;
}

std::vector<std::string>
StraceKilling(const KillPoint& point)
{
	return ::StraceKilling(point.syscalls, point.when);
}

bool
IsWholeKeymap(const std::string& text)
{
	BPrivate::KeymapData data;
	BString error;
	return BPrivate::ParseKeymapSource(text.data(), text.size(), &data, &error)
		== B_OK;
}

void
RemoveLeftTemporaryFiles()
{
	glob_t found;
	// The writer's temporary files: ".<name>.XXXXXX" beside the file.
	if (glob("/tmp/.ZorvelKeymap.txt.*", 0, nullptr, &found) == 0) {
		for (size_t i = 0; i < found.gl_pathc; i++)
			unlink(found.gl_pathv[i]);
	}
	globfree(&found);
}

class ChangeKilled : public TmpFiles,
					 public ::testing::WithParamInterface<KillPoint> {
protected:
	void SetUp() override
	{
		TmpFiles::SetUp();
		if (FindStrace().empty())
			GTEST_SKIP()
				<< "strace is not installed (scripts/install-deps installs it)";
		if (RunToEnd({FindStrace(), "-o", "/dev/null", "/bin/true"}).status
			!= 0)
			GTEST_SKIP()
				<< "strace cannot trace here (ptrace is not permitted)";
		// The built-in default, without the changes of an earlier case.
		unlink(StorePath().c_str());
		ASSERT_TRUE(LoadKeymapFile(BKeymap().DumpToFile()).ok);
		fBefore = StoreText();
	}

	void TearDown() override
	{
		RemoveLeftTemporaryFiles();
		TmpFiles::TearDown();
	}

	// One change (key 38, table 1, U+00C0) by hardening_changer.
	Finished Change(const std::vector<std::string>& prefix,
		const char* keymapFolder = nullptr)
	{
		std::vector<std::string> argv = prefix;
		for (const std::string& arg : {BuiltProgram("hardening_changer"),
				 std::to_string(kChangedKey), std::string("1")})
			argv.push_back(arg);
		if (keymapFolder != nullptr)
			argv.push_back(keymapFolder);
		return RunToEnd(argv);
	}

	std::string fBefore;
};

TEST_P(ChangeKilled, LeavesAWholeStoreAndTheNextChangeWorks)
{
	const KillPoint& point = GetParam();
	Finished killed;
	if (point.inCommand) {
		std::string script = "#!/bin/sh\nexec";
		for (const std::string& arg : StraceKilling(point))
			script += " '" + arg + "'";
		FakeKeymap(script + " '" + BuiltProgram("keymap") + "' \"$@\"\n");
		killed = Change({}, ScratchPath("fake").c_str());
		// The change's own process lives on and names what happened.
		EXPECT_EQ(killed.output, "keymap -l was ended by signal 9 (Killed)\n");
	} else {
		killed = Change(StraceKilling(point));
		EXPECT_EQ(killed.status, -1) << killed.output;
	}

	const std::string store = StoreText();
	EXPECT_TRUE(IsWholeKeymap(store));
	if (point.changeKept) {
		EXPECT_TRUE(store != fBefore);
		EXPECT_EQ(BKeymap().GetKey(kChangedKey, 1).GetUtf8(), 0xC0);
	} else {
		EXPECT_TRUE(store == fBefore);
	}
	// The fixed path holds no half-written file either.
	const std::string file = ReadFile(kKeymapPath);
	EXPECT_TRUE(file.empty() || IsWholeKeymap(file));

	const Finished next = Change({});
	EXPECT_EQ(next.output, "ok\n");
	EXPECT_EQ(BKeymap().GetKey(kChangedKey, 1).GetUtf8(), 0xC0);
}

INSTANTIATE_TEST_SUITE_P(Steps, ChangeKilled,
	::testing::Values(KillPoint{"DumpToFile writing", false, "write", 1, false},
		KillPoint{"DumpToFile before its rename", false, kRenames, 1, false},
		KillPoint{
			"keymap -l writing its temporary file", true, "write", 1, false},
		KillPoint{"keymap -l before its rename", true, kRenames, 2, false},
		KillPoint{"keymap -l after its rename", true, "fsync", 2, true}));

} // namespace
