#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "CharBytes.h"
#include "model/keymap_commands.h"
#include "model/keymap_load.h"
#include "StoreFixture.h"
#include "TmpFiles.h"

namespace {

const uid_t kNobody = 65534;

// Differs from the fixture only in its version, so finding 9 in the store or in a backup proves
// that this text got there.
std::string
OtherKeymapText()
{
	return WithLine(FixtureText("small.keymap"), "Version = 3", "Version = 9");
}

class Commands : public TmpFiles {
protected:
	void SetUp() override
	{
		TmpFiles::SetUp();
		fPath = getenv("PATH");
		LoadIntoStore(FixtureText("small.keymap"));
	}

	// A case that hides the command puts PATH and the command's folder back
	// for the next case in the same process.
	void TearDown() override
	{
		SetKeymapFolderForTesting(nullptr);
		setenv("PATH", fPath.c_str(), 1);
		TmpFiles::TearDown();
	}

	// Takes a fresh snapshot and compares the text it writes, so the check needs no `keymap`
	// command and still works when that is hidden.
	void ExpectStoreUnchanged()
	{
		EXPECT_EQ(SourceOf(BKeymap()), FixtureText("small.keymap"));
	}

	// Takes any text, including text the command will reject, which a dumped snapshot could not
	// supply.
	KeymapFile WrittenFile(const std::string& text)
	{
		return KeymapFile::Write(
			ScratchPath("change.keymap").c_str(), text.c_str());
	}

	std::string fPath;
};

TEST_F(Commands, BackupThenChangeThenRestoreGivesBackTheFirstKeymap)
{
	const KeymapStatus backup = BackupKeymap();
	ASSERT_TRUE(backup.ok) << backup.reason.String();
	struct stat info;
	// lstat does not follow links, so a symbolic link at the path would fail the regular file
	// check below.
	ASSERT_EQ(lstat(kBackupPath, &info), 0);
	EXPECT_TRUE(S_ISREG(info.st_mode));
	EXPECT_EQ(info.st_mode & 0777, 0600u);

	BKeymap change;
	change.SetKey(0x26, 1, CharOf('x'));
	change.SetModifier(12, 0x68);
	// The temporary KeymapFile lives to the end of the full expression, so its descriptor stays
	// open for the whole load.
	ASSERT_TRUE(LoadKeymapFile(change.DumpToFile()).ok);
	EXPECT_EQ(BKeymap().GetKey(0x26, 1).GetUtf8(), 'x');

	const KeymapStatus restored = RestoreKeymap();
	ASSERT_TRUE(restored.ok) << restored.reason.String();
	ExpectStoreUnchanged();
}

TEST_F(Commands, BackupRemovesAPlantedLinkAndWritesAFreshFile)
{
	const std::string target = PlantLink(kBackupPath, "not yours");
	const KeymapStatus backup = BackupKeymap();
	ASSERT_TRUE(backup.ok) << backup.reason.String();
	EXPECT_EQ(ReadFile(target), "not yours");
	EXPECT_TRUE(IsRegularFile(kBackupPath));
	const std::string fixture = FixtureText("small.keymap");
	// Start of the second line: the backup is the fixture with one "# Base" line inserted after
	// its first line.
	const size_t first = fixture.find('\n') + 1;
	EXPECT_EQ(ReadFile(kBackupPath),
		fixture.substr(0, first) + "# Base: built-in\n"
			+ fixture.substr(first));
}

// The program starts its backup early and waits for it later: the file and
// the failures are the same as for a backup taken whole, and each wait takes
// the one started before it, not an older one.
TEST_F(Commands, ABackupStartedEarlyEndsLikeOneTakenWhole)
{
	for (const bool early : {false, true}) {
		SCOPED_TRACE(early ? "started early" : "taken whole");
		if (early) {
			StartKeymapBackup();
			StartKeymapBackup();
		}
		const KeymapStatus backup = BackupKeymap();
		ASSERT_TRUE(backup.ok) << backup.reason.String();
		EXPECT_NE(
			ReadFile(kBackupPath).find("Version = 3\n"), std::string::npos);

		LoadIntoStore(OtherKeymapText());
		// A folder at the backup path makes the removal of the old backup fail. The regular file
		// has to go first, since rename cannot put a folder over it, and the scratch folder must
		// be on the same file system as the path.
		ASSERT_EQ(mkdir(ScratchPath("in-the-way").c_str(), 0700), 0);
		ASSERT_EQ(unlink(kBackupPath), 0);
		ASSERT_EQ(rename(ScratchPath("in-the-way").c_str(), kBackupPath), 0);
		// Started only once the folder is in place, so that the early backup meets it too.
		if (early)
			StartKeymapBackup();
		const KeymapStatus blocked = BackupKeymap();
		// Removed before the checks, so a failed check leaves no folder behind and the next backup
		// finds the path free.
		ASSERT_EQ(rmdir(kBackupPath), 0);
		EXPECT_FALSE(blocked.ok);
		EXPECT_EQ(std::string(blocked.reason.String()),
			std::string("Cannot remove the old backup ") + kBackupPath
				+ ": Is a directory");

		// Version 9 shows that this call took a new backup of the present store and did not hand
		// back an earlier result.
		ASSERT_TRUE(BackupKeymap().ok);
		EXPECT_NE(
			ReadFile(kBackupPath).find("Version = 9\n"), std::string::npos);
		// The second pass expects Version = 3 in its first backup, so the fixture has to be loaded
		// again.
		LoadIntoStore(FixtureText("small.keymap"));
	}
}

struct UnsafeBackup {
	const char* kind;
	// Puts the backup in place. It gets the fixture because planting a link needs one of its
	// methods.
	std::function<void(Commands&)> plant;
	std::string reason;
};

void
PrintTo(const UnsafeBackup& backup, std::ostream* out)
{
	*out << backup.kind;
}

class RestoreRefuses : public Commands,
					   public ::testing::WithParamInterface<UnsafeBackup> {
public:
	// The table's lambdas are not members of the fixture, so they reach PlantLink through this
	// public method.
	void PlantLinkToBackup() { PlantLink(kBackupPath, OtherKeymapText()); }
};

// Each planted backup holds the version 9 text, so a restore that went through in spite of its
// status would show in the store.
TEST_P(RestoreRefuses, AnUnsafeBackupAndSaysWhy)
{
	GetParam().plant(*this);
	const KeymapStatus restored = RestoreKeymap();
	EXPECT_FALSE(restored.ok);
	EXPECT_EQ(restored.reason, GetParam().reason.c_str());
	ExpectStoreUnchanged();
}

void
WriteBackup(mode_t mode)
{
	WriteFile(kBackupPath, OtherKeymapText(), mode);
}

const std::string kNotLoaded = "; it was not loaded";

// Mode 0620 has the group's write bit (020) and 0602 the others' (002); either one alone is enough
// for a refusal. A missing backup has its own sentence, without the "not loaded" ending.
INSTANTIATE_TEST_SUITE_P(Backups, RestoreRefuses,
	::testing::Values(
		UnsafeBackup{"symbolic link",
			[](Commands& test) {
				// The cast holds because these parameters are used by RestoreRefuses alone, so
				// `test` is always one.
				static_cast<RestoreRefuses&>(test).PlantLinkToBackup();
			},
			std::string("The backup ") + kBackupPath + " is a symbolic link"
				+ kNotLoaded},
		UnsafeBackup{"group writable", [](Commands&) { WriteBackup(0620); },
			std::string("The backup ") + kBackupPath
				+ " can be changed by other users" + kNotLoaded},
		UnsafeBackup{"others writable", [](Commands&) { WriteBackup(0602); },
			std::string("The backup ") + kBackupPath
				+ " can be changed by other users" + kNotLoaded},
		UnsafeBackup{"missing", [](Commands&) {},
			std::string("There is no backup ") + kBackupPath + " to restore"}));

// Another user's file, a folder or a FIFO at a fixed name is left alone:
// the backup, a change and the restore go through with the same names in
// the user's private folder, which is said once for each name.
struct HeldName {
	const char* kind;
	std::function<void(const char*)> hold;
	bool needsRoot = false; // to give the file away with chown
};

void
PrintTo(const HeldName& held, std::ostream* out)
{
	*out << held.kind;
}

class HeldByAnother : public Commands,
					  public ::testing::WithParamInterface<HeldName> {};

TEST_P(HeldByAnother, UsesAPrivateFolderAndLeavesTheNamesAlone)
{
	if (GetParam().needsRoot && geteuid() != 0)
		GTEST_SKIP() << "needs root";
	// What lstat saw before the commands ran. The same inode and owner afterwards prove that the
	// entry was neither replaced nor given away.
	struct stat held[2];
	const char* const fixed[2] = {kKeymapPath, kBackupPath};
	for (int i = 0; i < 2; i++) {
		GetParam().hold(fixed[i]);
		ASSERT_EQ(lstat(fixed[i], &held[i]), 0);
	}
	::testing::internal::CaptureStderr();
	// Results are only collected while stderr is captured; the checks follow once it has been
	// released.
	const KeymapStatus backup = BackupKeymap();
	BKeymap change;
	change.SetKey(0x26, 1, CharOf('x'));
	const KeymapStatus changed = LoadKeymapFile(change.DumpToFile());
	// Read here because the restore on the next line undoes the change.
	const bool changeSeen = BKeymap().GetKey(0x26, 1).GetUtf8() == 'x';
	const KeymapStatus restored = RestoreKeymap();
	const std::string said = ::testing::internal::GetCapturedStderr();

	for (const KeymapStatus& status : {backup, changed, restored})
		EXPECT_TRUE(status.ok) << status.reason.String();
	EXPECT_TRUE(changeSeen);
	ExpectStoreUnchanged();
	for (int i = 0; i < 2; i++) {
		struct stat now;
		ASSERT_EQ(lstat(fixed[i], &now), 0);
		EXPECT_EQ(now.st_ino, held[i].st_ino);
		EXPECT_EQ(now.st_uid, held[i].st_uid);
		EXPECT_TRUE(IsRegularFile(FallbackPath(fixed[i]).c_str()));
		const std::string notice = std::string(fixed[i])
			+ " is held by another user or is not a file; using "
			+ FallbackPath(fixed[i]) + "\n";
		// find and rfind agree when the notice occurs once or not at all; the next check rules out
		// the latter, which leaves exactly once.
		EXPECT_EQ(said.find(notice), said.rfind(notice)) << said;
		EXPECT_NE(said.find(notice), std::string::npos) << said;
	}
}

INSTANTIATE_TEST_SUITE_P(Names, HeldByAnother,
	::testing::Values(HeldName{"another user's file",
						  [](const char* path) {
							  WriteFile(path, "theirs", 0644);
							  ASSERT_EQ(chown(path, kNobody, kNobody), 0);
						  },
						  true},
		HeldName{"folder",
			[](const char* path) {
				ASSERT_EQ(mkdir(path, 0755), 0);
			}},
		HeldName{"fifo", [](const char* path) {
					 ASSERT_EQ(mkfifo(path, 0600), 0);
				 }}));

// Another load came between the snapshot and its change: the change is
// refused and the other load kept; made again on a fresh snapshot, it goes
// through on top of the other.
TEST_F(Commands, AChangeOnAnOvertakenSnapshotIsRefused)
{
	// This snapshot is taken before the other load, which is what makes its change out of date.
	BKeymap change;
	change.SetKey(0x26, 1, CharOf('x'));
	LoadIntoStore(OtherKeymapText());
	const KeymapStatus refused = LoadKeymapFile(change.DumpToFile());
	EXPECT_FALSE(refused.ok);
	EXPECT_EQ(std::string(refused.reason.String()),
		"keymap: nothing changed: " + ScratchPath("zorvel/system.keymap")
			+ " was changed by another load since it was read; try again");
	EXPECT_EQ(SourceOf(BKeymap()), OtherKeymapText());

	BKeymap fresh;
	fresh.SetKey(0x26, 1, CharOf('x'));
	ASSERT_TRUE(LoadKeymapFile(fresh.DumpToFile()).ok);
	EXPECT_NE(SourceOf(BKeymap()).find("Version = 9\n"), std::string::npos);
	EXPECT_EQ(BKeymap().GetKey(0x26, 1).GetUtf8(), 'x');
}

TEST_F(Commands, AMissingCommandIsReportedByEveryOperation)
{
	// Without a backup in place, RestoreKeymap would fail for that reason and never get as far as
	// looking for the command.
	WriteBackup(0600);
	const KeymapFile file = WrittenFile(OtherKeymapText());
	const std::string nowhere = ScratchPath("empty");
	mkdir(nowhere.c_str(), 0700);
	// The command is looked for beside the program and on PATH, so both are pointed at the same
	// empty folder.
	SetKeymapFolderForTesting(nowhere.c_str());
	setenv("PATH", nowhere.c_str(), 1);

	const BString reason =
		"Cannot find the keymap command beside this program or on PATH";
	for (const KeymapStatus& status :
		{LoadKeymapFile(file), RestoreKeymap(), BackupKeymap()}) {
		EXPECT_FALSE(status.ok);
		EXPECT_EQ(status.reason, reason);
	}
	ExpectStoreUnchanged();
}

// A store that cannot be read gives a snapshot of the built-in default: a
// change or a restore from the program must not write that over it. (The
// picker's change has started its command by then: it is stopped before
// it reads anything.)
TEST_F(Commands, AChangeNeverReplacesAStoreItCouldNotRead)
{
	ASSERT_TRUE(BackupKeymap().ok);
	const std::string store =
		std::string(getenv("XDG_CONFIG_HOME")) + "/zorvel/system.keymap";
	FILE* file = fopen(store.c_str(), "a");
	fputs("no such line\n", file);
	fclose(file);
	const std::string damaged = ReadFile(store);
	const KeymapStatus changed = LoadKeymapFile(WrittenFile(OtherKeymapText()));
	const KeymapStatus restored = RestoreKeymap();
	const KeymapStatus picked = StartLoadKeymap(BKeymap()).Wait();
	for (const KeymapStatus& status : {changed, restored, picked}) {
		EXPECT_FALSE(status.ok);
		EXPECT_EQ(std::string(status.reason.String()),
			"The system keymap " + store
				+ " cannot be read (line 166: unknown line); it was left as"
				  " it is and nothing changed.");
	}
	EXPECT_EQ(ReadFile(store), damaged);

	const std::string input = ScratchPath("input");
	FakeKeymap("#!/bin/sh\nexec cat > " + input + "\n");
	EXPECT_FALSE(StartLoadKeymap(BKeymap()).Wait().ok);
	EXPECT_EQ(ReadFile(input), "");
	EXPECT_EQ(ReadFile(store), damaged);
}

// The picker's change starts its command before the file is written, and
// hands it the digest of the store its snapshot read, then exactly the
// file's text.
TEST_F(Commands, APickerChangeHandsTheCommandTheFileItWrote)
{
	const std::string input = ScratchPath("input");
	FakeKeymap("#!/bin/sh\nexec cat > " + input + "\n");
	BKeymap keymap;
	keymap.SetKey(0x26, 1, CharOf('x'));
	const KeymapStatus loaded = StartLoadKeymap(keymap).Wait();
	ASSERT_TRUE(loaded.ok) << loaded.reason.String();
	EXPECT_EQ(ReadFile(input),
		std::string(keymap.StoreDigest().String()) + "\n"
			+ ReadFile(kKeymapPath));
	EXPECT_NE(ReadFile(input).find("Key 0x26 = 'x'"), std::string::npos);
}

// A window's change starts its command on the store as it is, before the
// snapshot: a load made in between (here, from the window's edit itself)
// is in the snapshot, and the change is made on it, not refused.
TEST_F(Commands, AWindowsChangeIsMadeOnTheStoreItsSnapshotRead)
{
	const KeymapStatus loaded = StartEditedLoad([this] {
		EXPECT_TRUE(LoadKeymapFile(WrittenFile(OtherKeymapText())).ok);
		BKeymap keymap;
		keymap.SetKey(0x26, 1, CharOf('x'));
		return keymap;
	}).Wait();
	ASSERT_TRUE(loaded.ok) << loaded.reason.String();
	const std::string now = SourceOf(BKeymap());
	EXPECT_NE(now.find("Version = 9"), std::string::npos);
	EXPECT_NE(now.find("Key 0x26 = 'x'"), std::string::npos);
}

// A window's spare is started ahead, before the store is changed: the
// change goes on the store its snapshot read, and is refused on a store
// changed after that. A spare let go is killed before it reads anything.
TEST_F(Commands, AWindowsSpareTakesTheDigestOfItsSnapshot)
{
	HoldSpareLoad();
	LoadIntoStore(OtherKeymapText());
	const KeymapStatus made = StartEditedLoad([] {
		BKeymap keymap;
		keymap.SetKey(0x26, 1, CharOf('x'));
		return keymap;
	}).Wait();
	ASSERT_TRUE(made.ok) << made.reason.String();
	EXPECT_NE(SourceOf(BKeymap()).find("Version = 9\n"), std::string::npos);
	EXPECT_EQ(BKeymap().GetKey(0x26, 1).GetUtf8(), 'x');

	StartSpareLoad();
	const KeymapStatus refused = StartEditedLoad([] {
		BKeymap keymap;
		keymap.SetKey(0x26, 1, CharOf('y'));
		LoadIntoStore(OtherKeymapText());
		return keymap;
	}).Wait();
	EXPECT_FALSE(refused.ok);
	EXPECT_NE(std::string(refused.reason.String()).find("try again"),
		std::string::npos);
	EXPECT_EQ(SourceOf(BKeymap()), OtherKeymapText());

	const std::string input = ScratchPath("input");
	FakeKeymap("#!/bin/sh\nexec cat > " + input + "\n");
	StartSpareLoad();
	ReleaseSpareLoad();
	EXPECT_EQ(ReadFile(input), "");
}

TEST_F(Commands, ARejectedFileReportsTheCommandsMessage)
{
	const KeymapStatus loaded =
		LoadKeymapFile(WrittenFile("Version = 3\nno such line\n"));
	EXPECT_FALSE(loaded.ok);
	EXPECT_EQ(
		std::string(loaded.reason.String()).rfind("keymap: line 2: ", 0), 0u)
		<< loaded.reason.String();
	EXPECT_EQ(
		std::string(loaded.reason.String()).find('\n'), std::string::npos);
	ExpectStoreUnchanged();
}

struct FailingCommand {
	const char* kind;
	std::string script;
	std::string reason;
};

void
PrintTo(const FailingCommand& command, std::ostream* out)
{
	*out << command.kind;
}

class CommandFails : public Commands,
					 public ::testing::WithParamInterface<FailingCommand> {};

// FakeKeymap puts a script in the place of the real command, so the reason depends only on how
// that script ends.
TEST_P(CommandFails, WithAOneLineReason)
{
	FakeKeymap(GetParam().script);
	const KeymapStatus loaded =
		LoadKeymapFile(WrittenFile(FixtureText("small.keymap")));
	EXPECT_FALSE(loaded.ok);
	EXPECT_EQ(loaded.reason, GetParam().reason.c_str());
}

// The reason is the first line of the command's stderr if it wrote one, otherwise the exit status
// or signal. In the last case the script exists but its interpreter does not, so starting it fails
// with "No such file or directory".
INSTANTIATE_TEST_SUITE_P(Commands, CommandFails,
	::testing::Values(
		FailingCommand{"message",
			"#!/bin/sh\nprintf 'keymap: line 40: bad\\nmore\\n' >&2\nexit 1\n",
			"keymap: line 40: bad"},
		FailingCommand{"silent", "#!/bin/sh\nexit 3\n",
			"keymap -l failed with exit status 3"},
		FailingCommand{"signal", "#!/bin/sh\nkill -KILL $$\n",
			"keymap -l was ended by signal 9 (Killed)"},
		FailingCommand{"cannot start", "#!/nonexistent/interpreter\n",
			"Cannot start keymap -l: No such file or directory"}));

} // namespace
