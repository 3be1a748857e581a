#include "model/keymap_history.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/stat.h>

#include <FileLock.h>
#include <FileReplacing.h>
#include <KeymapStore.h>
#include <ReadLimited.h>
#include <SystemKeymap.h>

#include "model/error_text.h"
#include "model/file_descriptor.h"
#include "model/keymap_load.h"
#include "model/tmp_paths.h"

namespace {

const char kHeader[] = "# Zorvel keymap history 1\n";
const char kPositionWord[] = "Position ";
const char kTextWord[] = "Text ";
// Far above what 101 keymaps take; a larger file is not a history of ours.
const size_t kMaxBytes = 128 * 1024 * 1024;

// One change at a time in this program: the windows that can make one are
// on threads of their own.
std::mutex sHistoryLock;

// Another program (on another display of the same user) holds the history's
// lock for one change at most, and its `keymap` is stopped after 30 s.
const int kLockWaitMs = 35000;

BString
CurrentText(BString* storeDigest)
{
	const BPrivate::SystemKeymap keymap = BPrivate::CurrentSystemKeymap();
	*storeDigest = keymap.storeDigest;
	return BPrivate::SourceWithBaseLine(keymap);
}

// Reads "<word><number>\n" at *at.
bool
ReadNumber(std::string_view text, size_t* at, const char* word, size_t* value)
{
	const std::string_view prefix(word);
	if (text.substr(*at, prefix.size()) != prefix)
		return false;
	size_t end = text.find('\n', *at + prefix.size());
	if (end == std::string_view::npos || end == *at + prefix.size())
		return false;
	size_t number = 0;
	for (size_t i = *at + prefix.size(); i < end; i++) {
		if (text[i] < '0' || text[i] > '9' || number > kMaxBytes)
			return false;
		number = number * 10 + (text[i] - '0');
	}
	*value = number;
	*at = end + 1;
	return true;
}

} // namespace

KeymapHistory::KeymapHistory() :
	KeymapHistory(BPrivate::KeymapStore().Folder())
{
}

KeymapHistory::KeymapHistory(const BString& folder) :
	fFolder(folder),
	fPath(BString(folder) << "/history")
{
}

KeymapStatus
KeymapHistory::Lock(FileDescriptor* lock) const
{
	BString error;
	if (BPrivate::KeymapStore(fFolder).RefusesRoot(&error))
		return {false, BString("Nothing changed: ") << error};
	const BString path = BString(fPath) << ".lock";
	int result = BPrivate::MakeFolders(fFolder);
	if (result == 0)
		*lock = FileDescriptor(
			BPrivate::LockFileWithin(path, kLockWaitMs, &result));
	if (lock->IsOpen())
		return {true, BString()};
	BString reason("Nothing changed: the history's lock ");
	reason << path;
	if (result == ETIMEDOUT)
		reason << " has been held by another program for "
			   << int32(kLockWaitMs / 1000) << " s.";
	else if (result == EINVAL || result == ELOOP)
		reason << " is not a regular file.";
	else
		reason << " cannot be taken: " << ErrorText(result);
	return {false, reason};
}

// The key reaches the display without waiting for the history: the load
// starts first, and the record is read and given the keymap it replaces
// while the command runs.
KeymapStatus
KeymapHistory::Change(const std::function<KeymapLoad()>& start) const
{
	std::lock_guard<std::mutex> inProgram(sHistoryLock);
	FileDescriptor lock;
	if (const KeymapStatus locked = Lock(&lock); !locked.ok)
		return locked;
	KeymapLoad load = start();
	if (!load.IsRunning())
		return load.Wait();
	Record record = Read();
	Catch(&record, load.Before());
	const KeymapStatus status = load.Wait();
	if (!status.ok)
		return status;
	BString digest;
	Catch(&record, CurrentText(&digest));
	return Write(record);
}

KeymapStatus
KeymapHistory::Begin(
	FileDescriptor* lock, Record* record, BString* digest) const
{
	const KeymapStatus locked = Lock(lock);
	if (!locked.ok)
		return locked;
	*record = Read();
	Catch(record, CurrentText(digest));
	return locked;
}

KeymapStatus
KeymapHistory::Undo() const
{
	return Move(-1);
}

KeymapStatus
KeymapHistory::Redo() const
{
	return Move(1);
}

KeymapStatus
KeymapHistory::Move(int direction) const
{
	std::lock_guard<std::mutex> inProgram(sHistoryLock);
	FileDescriptor lock;
	Record record;
	BString digest;
	if (const KeymapStatus begun = Begin(&lock, &record, &digest); !begun.ok)
		return begun;
	if ((direction < 0 && record.position == 0)
		|| (direction > 0 && record.position + 1 >= record.texts.size()))
		return {false,
			BString(direction < 0 ? "There is no change to undo."
								  : "There is no undone change to redo.")};
	const size_t target = record.position + direction;
	const KeymapStatus loaded = LoadKeymapFile(KeymapFile::Write(
		TmpPath("ZorvelKeymap.txt"), record.texts[target], digest));
	if (!loaded.ok)
		return {false,
			BString(loaded.reason)
				<< "\nThe keymap and its history are as they were."};
	// What the store gives now: the same changes, on the desktop's layout
	// of today.
	record.texts[target] = CurrentText(&digest);
	record.position = target;
	return Write(record);
}

void
KeymapHistory::Catch(Record* record, const BString& text)
{
	if (record->texts.empty()) {
		record->texts.push_back(text);
		record->position = 0;
		return;
	}
	if (record->texts[record->position] == text)
		return;
	record->texts.resize(record->position + 1);
	record->texts.push_back(text);
	record->position++;
	if (record->texts.size() > kMaxSteps + 1) {
		const size_t dropped = record->texts.size() - (kMaxSteps + 1);
		record->texts.erase(
			record->texts.begin(), record->texts.begin() + dropped);
		record->position -= dropped;
	}
}

// A history that is missing, not a regular file or not ours to read starts
// anew: it holds only what Undo can offer, never the keymap itself.
KeymapHistory::Record
KeymapHistory::Read() const
{
	// O_NONBLOCK: a FIFO planted here must not hang a window.
	const FileDescriptor file(
		open(fPath.String(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
	struct stat info;
	BString bytes;
	if (!file.IsOpen() || fstat(file.Get(), &info) != 0
		|| !S_ISREG(info.st_mode)
		|| BPrivate::ReadLimited(file.Get(), kMaxBytes, &bytes) != 0)
		return Record();
	return Parse(bytes);
}

KeymapHistory::Record
KeymapHistory::Parse(const BString& bytes)
{
	const std::string_view text(bytes.String(), bytes.Length());
	const std::string_view header(kHeader);
	Record record;
	size_t at = header.size();
	if (text.substr(0, at) != header
		|| !ReadNumber(text, &at, kPositionWord, &record.position))
		return Record();
	while (at < text.size()) {
		size_t length = 0;
		if (!ReadNumber(text, &at, kTextWord, &length)
			|| text.size() - at < length + 1 || text[at + length] != '\n'
			|| record.texts.size() > kMaxSteps)
			return Record();
		record.texts.emplace_back(text.data() + at, (int32)length);
		at += length + 1;
	}
	if (record.position >= record.texts.size())
		return Record();
	return record;
}

KeymapStatus
KeymapHistory::Write(const Record& record) const
{
	BString bytes(kHeader);
	bytes << kPositionWord << (uint32)record.position << '\n';
	for (const BString& text : record.texts)
		bytes << kTextWord << (uint32)text.Length() << '\n' << text << '\n';
	const int result = BPrivate::ReplaceFile(fPath, bytes);
	if (result == 0)
		return {true, BString()};
	return {false,
		BString("The keymap was changed, but its history ")
			<< fPath << " could not be saved: " << ErrorText(result)};
}
