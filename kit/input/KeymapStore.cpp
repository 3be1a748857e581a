#include "KeymapStore.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Digest.h>
#include <TestHook.h>

#include "FileLock.h"
#include "FileReplacing.h"
#include "KeymapData.h"
#include "KeymapParser.h"
#include "KeymapWriter.h"
#include "ReadLimited.h"

namespace BPrivate {

namespace {

const char kStoreMagic[] = "Zorvel keymap store 2\n";
const char kBaseNameField[] = "Base: ";
const size_t kBaseMaxBytes = 128 * 1024;

// One line per key that has keysyms: its code and its sixteen keysyms, in
// hexadecimal.
BString
KeysymLines(const KeyboardBase& base, int32* count)
{
	BString lines;
	*count = 0;
	// The longest field is a space, eight hex digits and the terminating zero, ten bytes in all.
	char field[16];
	for (int32 key = 0; key < kKeymapKeyCount; key++) {
		bool any = false;
		for (uint32 keysym : base.keysyms[key])
			any = any || keysym != 0;
		// A key without keysyms gets no line. It reads back as zeros because DecodeStore starts
		// from an empty KeyboardBase.
		if (!any)
			continue;
		snprintf(field, sizeof(field), "0x%02X", key);
		lines << field;
		for (uint32 keysym : base.keysyms[key]) {
			snprintf(field, sizeof(field), " %x", keysym);
			lines << field;
		}
		lines << "\n";
		(*count)++;
	}
	return lines;
}

bool
ReadKeysymLine(const BString& line, KeyboardBase* base)
{
	char* end = nullptr;
	unsigned long key = strtoul(line.String(), &end, 16);
	if (end == line.String() || key >= kKeymapKeyCount)
		return false;
	for (uint32& keysym : base->keysyms[key]) {
		const char* start = end;
		keysym = strtoul(start, &end, 16);
		// strtoul would skip other white space by itself, so the single space the writer puts
		// before a keysym is checked here.
		if (end == start || *start != ' ')
			return false;
	}
	// Anything after the sixteenth keysym makes the line invalid.
	return *end == '\0';
}

// The store of a recorded base: the magic line, "Base: <name>", the length
// of the base's source text in bytes and the number of its keysym lines,
// that text, those lines, and then the loaded text.
BString
EncodeStore(const StoredKeymap& stored)
{
	if (!stored.hasBase)
		return stored.text;
	// The base is written out first because its length in bytes goes ahead of it; the reader finds
	// the end of this many-lined text by that number.
	BString base = WriteKeymapSource(stored.base.data);
	int32 keysymCount;
	BString keysyms = KeysymLines(stored.base, &keysymCount);
	BString encoded(kStoreMagic);
	encoded << kBaseNameField << stored.base.name << "\n"
			<< base.Length() << " " << keysymCount << "\n"
			<< base << keysyms << stored.text;
	return encoded;
}

// A line of `text` from *position up to its line feed, which it skips.
bool
NextLine(const BString& text, int32* position, BString* line)
{
	const char* start = text.String() + *position;
	const char* end =
		(const char*)memchr(start, '\n', text.Length() - *position);
	if (end == nullptr)
		return false;
	line->SetTo(start, end - start);
	*position += end - start + 1;
	return true;
}

bool
DecodeBase(const BString& file, int32* position, KeyboardBase* base)
{
	BString nameLine, sizeLine, parseError;
	if (!NextLine(file, position, &nameLine)
		|| strncmp(nameLine.String(), kBaseNameField, strlen(kBaseNameField))
			!= 0
		|| !NextLine(file, position, &sizeLine))
		return false;
	unsigned long length = 0, count = 0;
	char* end = nullptr;
	length = strtoul(sizeLine.String(), &end, 10);
	if (end == sizeLine.String() || *end != ' ')
		return false;
	count = strtoul(end, &end, 10);
	// The length is checked against the bytes left in the file before the parser is given that
	// many, and the count before the loop relies on it.
	if (*end != '\0' || length > kBaseMaxBytes
		|| length > size_t(file.Length() - *position) || count > kKeymapKeyCount
		|| ParseKeymapSource(
			   file.String() + *position, length, &base->data, &parseError)
			!= B_OK)
		return false;
	*position += length;
	base->name = nameLine.String() + strlen(kBaseNameField);
	for (unsigned long i = 0; i < count; i++) {
		BString line;
		if (!NextLine(file, position, &line) || !ReadKeysymLine(line, base))
			return false;
	}
	return true;
}

status_t
DecodeStore(const BString& file, StoredKeymap* stored, BString* error)
{
	size_t magicLength = strlen(kStoreMagic);
	if (size_t(file.Length()) < magicLength
		|| memcmp(file.String(), kStoreMagic, magicLength) != 0) {
		// No magic line means a store of the text alone, so the whole file is the text.
		stored->hasBase = false;
		stored->text = file;
		return B_OK;
	}
	int32 position = magicLength;
	stored->base = KeyboardBase{};
	if (!DecodeBase(file, &position, &stored->base)) {
		*error = "its recorded base is damaged";
		return B_ERROR;
	}
	stored->hasBase = true;
	stored->text.SetTo(file.String() + position, file.Length() - position);
	return B_OK;
}

void
CrashIfTestAsks()
{
	const char* crash = TEST_HOOK("ZORVEL_KEYMAP_TEST_CRASH");
	if (crash != nullptr && strcmp(crash, "after-temp") == 0)
		raise(SIGKILL);
}

// Another load holds the lock only for as long as its display step takes
// (bounded as well); one that holds it longer is stuck, and waiting for it
// would leave this one stuck too.
const int kLockWaitMs = 10000;

} // namespace

const char kStoreFileName[] = "system.keymap";
const char kStoreDigestVariable[] = "ZORVEL_KEYMAP_STORE_DIGEST";
const char kStoreDigestInInput[] = "input";

BString
StoreDigest(const BString* file, bool readable)
{
	if (!readable)
		return "unreadable";
	if (file == nullptr)
		return "none";
	return Digest(file->String(), file->Length());
}

KeymapStore::KeymapStore() :
	KeymapStore(ConfigHome() << "/zorvel")
{
}

KeymapStore::KeymapStore(const BString& folder) :
	fFolder(folder),
	fPath(BString(folder) << "/" << kStoreFileName)
{
}

// No-follow and non-blocking: a link planted as the store is not followed,
// and a FIFO there does not hold the reader. 0, ENOENT for no store, or the
// errno (EINVAL: not a regular file, EFBIG: too big); *digest says which
// (StoreDigest).
int
KeymapStore::ReadFile(BString* file, BString* digest) const
{
	int fd =
		open(fPath.String(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
	if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
		*digest = StoreDigest(nullptr);
		return ENOENT;
	}
	struct stat info;
	int result = fd < 0 ? errno : fstat(fd, &info) != 0 ? errno : 0;
	if (result == 0 && !S_ISREG(info.st_mode))
		result = EINVAL;
	if (result == 0)
		result = ReadLimited(fd, kKeymapSourceMaxBytes + kBaseMaxBytes, file);
	if (fd >= 0)
		close(fd);
	*digest = StoreDigest(file, result == 0);
	return result;
}

status_t
KeymapStore::Read(StoredKeymap* stored, BString* error) const
{
	BString file;
	const int result = ReadFile(&file, &stored->digest);
	if (result == ENOENT)
		return B_ENTRY_NOT_FOUND;
	if (result == 0) {
		stored->file = file;
		return DecodeStore(file, stored, error);
	}
	*error = result == EFBIG ? "over 1 MiB"
		: result == EINVAL   ? "not a regular file"
							 : strerror(result);
	return B_ERROR;
}

BString
KeymapStore::Digest() const
{
	BString file, digest;
	(void)ReadFile(&file, &digest);
	return digest;
}

int
KeymapStore::MakeFolder() const
{
	return MakeFolders(fFolder);
}

bool
KeymapStore::RefusesRoot(BString* error) const
{
	int owner = ForeignOwnerForRoot(fFolder);
	if (owner < 0)
		return false;
	*error = "refusing to write ";
	*error << fFolder << " as root: it belongs to user " << int32(owner)
		   << " (run keymap as that user, or set XDG_CONFIG_HOME)";
	return true;
}

int
KeymapStore::Lock(BString* error) const
{
	if (RefusesRoot(error))
		return -1;
	int result = MakeFolders(fFolder);
	int lock = -1;
	BString lockPath(fPath + ".lock");
	if (result == 0)
		lock = LockFileWithin(lockPath, kLockWaitMs, &result);
	if (lock >= 0)
		return lock;
	if (result == EINVAL || result == ELOOP || result == ETIMEDOUT) {
		*error = "nothing changed: cannot lock ";
		*error << lockPath << ": "
			   << (result == ETIMEDOUT ? "another load has held it for 10 s"
									   : "not a regular file");
		return -1;
	}
	*error = "cannot write ";
	*error << fPath << ": " << strerror(result);
	return -1;
}

status_t
KeymapStore::Replace(const StoredKeymap& stored, BString* error) const
{
	int result = MakeFolders(fFolder);
	// What a killed writer left goes before another is made; not at the
	// lock, which a change takes before its display step.
	if (result == 0) {
		RemoveStaleTemporaries(fPath);
		result = ReplaceFile(fPath, EncodeStore(stored), CrashIfTestAsks);
	}
	if (result == 0)
		return B_OK;
	*error = "cannot write ";
	*error << fPath << ": " << strerror(result);
	return B_ERROR;
}

status_t
KeymapStore::PutBack(
	const StoredKeymap& old, bool existed, BString* error) const
{
	// Writes the bytes as they were read instead of encoding them again, so the old file comes
	// back exactly. When there was none, a store that is already gone counts as success.
	int result = existed ? ReplaceFile(fPath, old.file)
		: unlink(fPath.String()) == 0 || errno == ENOENT ? 0
														 : errno;
	if (result == 0)
		return B_OK;
	*error = strerror(result);
	return B_ERROR;
}

status_t
KeymapStore::Replace(const BString& text, BString* error) const
{
	StoredKeymap stored;
	// hasBase stays false, so EncodeStore writes the text with no magic line.
	stored.text = text;
	return Replace(stored, error);
}

} // namespace BPrivate
