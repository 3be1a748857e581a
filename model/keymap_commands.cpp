#include "model/keymap_commands.h"

#include <cerrno>
#include <fcntl.h>
#include <future>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <EscapedText.h>
#include <KeymapParser.h>
#include <KeymapStore.h>

#include "model/error_text.h"
#include "model/file_descriptor.h"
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
// it would replace the user's keymap with it. *digest names the store read.
KeymapStatus
CheckStoreReadable(BString* digest = nullptr)
{
	BPrivate::KeymapStore store;
	BPrivate::StoredKeymap stored;
	BString error;
	BPrivate::KeymapData data;
	status_t status = store.Read(&stored, &error);
	if (digest != nullptr)
		*digest = stored.digest;
	if (status == B_OK
		&& BPrivate::ParseKeymapSource(
			   stored.text.String(), stored.text.Length(), &data, &error)
			!= B_OK)
		status = B_ERROR;
	if (status != B_ERROR)
		return {true, BString()};
	return {false,
		BString("The system keymap ")
			<< store.Path() << " cannot be read ("
			<< BPrivate::EscapedText(error)
			<< "); it was left as it is and nothing changed."};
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
	// O_NONBLOCK: a FIFO planted at the path must not hang the window.
	const FileDescriptor backup(open(
		BackupPath().String(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
	if (!backup.IsOpen()) {
		if (errno == ELOOP)
			return Refused("is a symbolic link");
		if (errno == ENOENT)
			return {false,
				BString("There is no backup ")
					<< BackupPath() << " to restore"};
		return Failed("Cannot open the backup", errno);
	}
	KeymapStatus checked = CheckBackup(backup.Get());
	BString digest;
	if (checked.ok)
		checked = CheckStoreReadable(&digest);
	if (!checked.ok)
		return checked;
	return RunKeymapCommand("-l", backup.Get(), -1, digest);
}

KeymapStatus
ImportDesktopLayout()
{
	const KeymapStatus readable = CheckStoreReadable();
	if (!readable.ok)
		return readable;
	return RunKeymapCommand("--import", -1, -1);
}

KeymapStatus
LoadKeymapFile(const KeymapFile& file)
{
	if (!file.IsWritten())
		return {false, file.Reason()};
	const KeymapStatus readable = CheckStoreReadable();
	if (!readable.ok)
		return readable;
	if (lseek(file.Descriptor(), 0, SEEK_SET) != 0)
		return {false,
			BString("Cannot read the keymap file: ") << ErrorText(errno)};
	return RunKeymapCommand("-l", file.Descriptor(), -1, file.StoreDigest());
}
