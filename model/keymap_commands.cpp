#include "model/keymap_commands.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <EscapedText.h>
#include <FileReplacing.h>
#include <KeymapStore.h>
#include <SystemKeymap.h>

#include "model/error_text.h"
#include "model/file_descriptor.h"
#include "model/keymap.h"
#include "model/keymap_load.h"
#include "model/keymap_runner.h"
#include "model/tmp_paths.h"

namespace {

BString
BackupPath()
{
	return TmpPath("ZorvelBackupKeymap.txt");
}

KeymapStatus
Failed(const char* what, int error)
{
	return {false,
		BString(what) << ' ' << BackupPath() << ": " << ErrorText(error)};
}

KeymapStatus
Refused(const char* why)
{
	return {false,
		BString("The backup ")
			<< BackupPath() << ' ' << why << "; it was not loaded"};
}

// The backup is loaded only when nobody but this user can have put its
// text there.
KeymapStatus
CheckBackup(int descriptor)
{
	struct stat info;
	if (fstat(descriptor, &info) != 0)
		return Failed("Cannot read", errno);
	if (!S_ISREG(info.st_mode))
		return Refused("is not a regular file");
	if (info.st_uid != geteuid())
		return Refused("belongs to another user");
	if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
		return Refused("can be changed by other users");
	return {true, BString()};
}

// A change from the program is made on a snapshot of the store; where the
// store cannot be read, the snapshot is the built-in default, and loading
// it would replace the user's keymap with it. *keymap is the keymap now,
// read once for the check and for the load's Before().
KeymapStatus
CheckStoreReadable(BPrivate::SystemKeymap* keymap)
{
	BString error;
	*keymap = BPrivate::CurrentSystemKeymap(&error);
	if (error.Length() == 0)
		return {true, BString()};
	return {false,
		BString("The system keymap ")
			<< BPrivate::KeymapStore().Path() << " cannot be read ("
			<< BPrivate::EscapedText(error)
			<< "); it was left as it is and nothing changed."};
}

// The command started on a store found readable; `storeDigest` names the
// store it may replace (none when empty), or, when null, the store just
// read does.
KeymapLoad
StartOnReadableStore(const char* option, int input, const BString* storeDigest)
{
	BPrivate::SystemKeymap keymap;
	const KeymapStatus readable = CheckStoreReadable(&keymap);
	if (!readable.ok)
		return KeymapLoad(readable);
	auto run = std::make_unique<KeymapRun>(option, input, -1,
		storeDigest != nullptr ? *storeDigest : keymap.storeDigest);
	return KeymapLoad(std::move(run), BPrivate::SourceWithBaseLine(keymap));
}

std::mutex sBackupLock;
// The backup that StartKeymapBackup began, until BackupKeymap waits for it.
// It is started on a thread of its own: the spawn holds its caller until
// the command has been exec'd, and the caller is the window on its way to
// being shown.
std::future<std::unique_ptr<KeymapRun>> sStartedBackup;

std::unique_ptr<KeymapRun>
StartBackup()
{
	// unlink removes a planted link itself, never its target.
	const BString path = BackupPath();
	if (unlink(path.String()) != 0 && errno != ENOENT)
		return std::make_unique<KeymapRun>(
			Failed("Cannot remove the old backup", errno));
	const FileDescriptor backup(open(path.String(),
		O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
		S_IRUSR | S_IWUSR));
	if (!backup.IsOpen())
		return std::make_unique<KeymapRun>(
			Failed("Cannot create the backup", errno));
	return std::make_unique<KeymapRun>("-d", -1, backup.Get());
}

} // namespace

void
StartKeymapBackup()
{
	std::lock_guard<std::mutex> lock(sBackupLock);
	if (!sStartedBackup.valid())
		sStartedBackup = std::async(std::launch::async, StartBackup);
}

KeymapStatus
BackupKeymap()
{
	std::future<std::unique_ptr<KeymapRun>> started;
	{
		std::lock_guard<std::mutex> lock(sBackupLock);
		started = std::move(sStartedBackup);
	}
	const std::unique_ptr<KeymapRun> backup =
		started.valid() ? started.get() : StartBackup();
	return backup->Wait();
}

KeymapStatus
RestoreKeymap()
{
	return StartRestoreKeymap().Wait();
}

KeymapLoad
StartRestoreKeymap()
{
	// O_NONBLOCK: a FIFO planted at the path must not hang the window.
	const FileDescriptor backup(open(
		BackupPath().String(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
	if (!backup.IsOpen()) {
		if (errno == ELOOP)
			return KeymapLoad(Refused("is a symbolic link"));
		if (errno == ENOENT)
			return KeymapLoad(KeymapStatus{false,
				BString("There is no backup ")
					<< BackupPath() << " to restore"});
		return KeymapLoad(Failed("Cannot open the backup", errno));
	}
	const KeymapStatus checked = CheckBackup(backup.Get());
	if (!checked.ok)
		return KeymapLoad(checked);
	return StartOnReadableStore("-l", backup.Get(), nullptr);
}

KeymapLoad
StartImportDesktopLayout()
{
	const BString anyStore;
	return StartOnReadableStore("--import", -1, &anyStore);
}

KeymapStatus
LoadKeymapFile(const KeymapFile& file)
{
	if (!file.IsWritten())
		return {false, file.Reason()};
	if (lseek(file.Descriptor(), 0, SEEK_SET) != 0)
		return {false,
			BString("Cannot read the keymap file: ") << ErrorText(errno)};
	KeymapLoad load =
		StartOnReadableStore("-l", file.Descriptor(), &file.StoreDigest());
	// What writers killed before their rename left beside the file, while
	// the command runs.
	BPrivate::RemoveStaleTemporaries(file.Path());
	return load.Wait();
}

namespace {

// A load started on later input takes the digest of the store its snapshot
// read as the first line of that input, so that it can be started before
// the snapshot, even well ahead of the change.
std::unique_ptr<KeymapRun>
StartLoadOnLaterInput()
{
	return std::make_unique<KeymapRun>(
		"-l", BPrivate::kProgramLaterInput, -1, BPrivate::kStoreDigestInInput);
}

// The snapshot's file written and the store checked while the command
// started on `run` loads its libraries; then the snapshot's digest and its
// text handed over.
KeymapLoad
HandOver(std::unique_ptr<KeymapRun> run, const BKeymap& keymap)
{
	if (!run->IsRunning())
		return KeymapLoad(run->Wait());
	const KeymapFile file = keymap.DumpToFile();
	BPrivate::SystemKeymap now;
	const KeymapStatus ready = file.IsWritten()
		? CheckStoreReadable(&now)
		: KeymapStatus{false, file.Reason()};
	if (!ready.ok) {
		run->Stop();
		return KeymapLoad(ready);
	}
	const BString input = BString(keymap.StoreDigest()) << '\n' << file.Text();
	if (const KeymapStatus sent = run->Send(input); !sent.ok)
		return KeymapLoad(sent);
	BPrivate::RemoveStaleTemporaries(file.Path());
	return KeymapLoad(std::move(run), BPrivate::SourceWithBaseLine(now));
}

using Clock = std::chrono::steady_clock;

// A spare is taken while its command still waits for its input, with a
// margin for a command slow to reach its wait.
const auto kSpareLife =
	std::chrono::milliseconds(BPrivate::kStoreDigestInputWaitMs - 10000);

// The load started ahead for the next change of a window that can change
// keys, on a thread of its own (the spawn holds its caller until the
// command has been exec'd); one left over at the program's end is killed
// before its input ends, so it has done nothing.
struct SpareLoad {
	std::future<std::unique_ptr<KeymapRun>> run;
	Clock::time_point started;

	~SpareLoad() { Stop(); }

	void Stop()
	{
		if (run.valid())
			run.get()->Stop();
	}
};

std::mutex sSpareLock;
int sSpareHolders = 0;
SpareLoad sSpare;

// The spare when it is young enough to wait still; otherwise a fresh run.
std::unique_ptr<KeymapRun>
TakeSpareLoad()
{
	std::future<std::unique_ptr<KeymapRun>> spare;
	bool young;
	{
		std::lock_guard<std::mutex> lock(sSpareLock);
		spare = std::move(sSpare.run);
		young = Clock::now() - sSpare.started < kSpareLife;
	}
	if (!spare.valid())
		return StartLoadOnLaterInput();
	std::unique_ptr<KeymapRun> run = spare.get();
	if (young && run->IsRunning())
		return run;
	run->Stop();
	return StartLoadOnLaterInput();
}

} // namespace

KeymapLoad
StartLoadKeymap(const BKeymap& keymap)
{
	return HandOver(StartLoadOnLaterInput(), keymap);
}

KeymapLoad
StartEditedLoad(const std::function<BKeymap()>& edited)
{
	std::unique_ptr<KeymapRun> run = TakeSpareLoad();
	return HandOver(std::move(run), edited());
}

void
StartSpareLoad()
{
	std::lock_guard<std::mutex> lock(sSpareLock);
	if (sSpareHolders == 0 || sSpare.run.valid())
		return;
	sSpare.started = Clock::now();
	sSpare.run = std::async(std::launch::async, StartLoadOnLaterInput);
}

void
HoldSpareLoad()
{
	{
		std::lock_guard<std::mutex> lock(sSpareLock);
		sSpareHolders++;
	}
	StartSpareLoad();
}

void
ReleaseSpareLoad()
{
	SpareLoad unused;
	{
		std::lock_guard<std::mutex> lock(sSpareLock);
		if (--sSpareHolders > 0)
			return;
		unused.run = std::move(sSpare.run);
	}
}
