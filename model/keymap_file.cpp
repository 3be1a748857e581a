/*
 * Writes the text to a temporary file beside the target and renames it into place, so the path
 * shows either the old text or the whole new one. The returned object keeps the descriptor open,
 * and an open descriptor is what marks success; otherwise it carries the reason.
 */
#include "model/keymap_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>

#include <FileReplacing.h>

#include "model/error_text.h"

namespace {

// Zero on success, else the errno of the failed write.
int
WriteAll(int descriptor, const BString& text)
{
	const char* next = text.String();
	ssize_t left = text.Length();
	while (left > 0) {
		const ssize_t written = write(descriptor, next, left);
		if (written < 0 && errno == EINTR)
			continue;
		// A write that takes nothing counts as EIO, or the loop could spin forever.
		if (written <= 0)
			return written < 0 ? errno : EIO;
		next += written;
		left -= written;
	}
	return 0;
}

BString
CannotWrite(const BString& path, int error)
{
	return BString("Cannot write ") << path << ": " << ErrorText(error);
}

} // namespace

KeymapFile::KeymapFile(FileDescriptor descriptor, BString reason) :
	fDescriptor(std::move(descriptor)),
	fReason(reason)
{
}

// What writers killed before their rename left behind is removed first.
KeymapFile
KeymapFile::Write(
	const BString& path, const BString& text, const BString& storeDigest)
{
	// /tmp/a.txt gives directory "/tmp" and prefix "a.txt.", which matches the temporary names
	// made below.
	const char* name = strrchr(path.String(), '/');
	if (name != nullptr) {
		BPrivate::RemoveStaleFiles(BString(path.String(), name - path.String()),
			BString(name + 1) << ".");
	}
	// The temporary file shares the target's directory because rename cannot cross file systems.
	std::string pattern = std::string(path.String()) + ".XXXXXX";
	FileDescriptor file(mkostemp(pattern.data(), O_CLOEXEC));
	if (!file.IsOpen())
		return KeymapFile(FileDescriptor(), CannotWrite(path, errno));
	int error = WriteAll(file.Get(), text);
	if (error == 0 && rename(pattern.c_str(), path.String()) != 0)
		error = errno;
	if (error != 0) {
		unlink(pattern.c_str());
		return KeymapFile(FileDescriptor(), CannotWrite(path, error));
	}
	// The descriptor's offset is at the end of the text, so a reader must seek to the start first,
	// as LoadKeymapFile does.
	KeymapFile written(std::move(file), BString());
	written.fStoreDigest = storeDigest;
	return written;
}

bool
KeymapFile::IsWritten() const
{
	return fDescriptor.IsOpen();
}

const BString&
KeymapFile::Reason() const
{
	return fReason;
}

int
KeymapFile::Descriptor() const
{
	return fDescriptor.Get();
}

const BString&
KeymapFile::StoreDigest() const
{
	return fStoreDigest;
}
