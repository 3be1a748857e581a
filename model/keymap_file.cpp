/*
 * Puts keymap text on disk and hands back either an open descriptor with the path, text and
 * digest, or a closed one with only a reason, so a caller asks IsWritten before it uses the rest.
 */
#include "model/keymap_file.h"

#include <utility>

#include <FileReplacing.h>

#include "model/error_text.h"

namespace {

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

KeymapFile
KeymapFile::Write(
	const BString& path, const BString& text, const BString& storeDigest)
{
	int descriptor = -1;
	const int error = BPrivate::ReplaceFileKeepingOpen(path, text, &descriptor);
	if (error != 0)
		return KeymapFile(FileDescriptor(), CannotWrite(path, error));
	// From here the result owns the descriptor. Path, text and digest are filled in only on this
	// branch and stay empty after a failure.
	KeymapFile written{FileDescriptor(descriptor), BString()};
	written.fPath = path;
	written.fText = text;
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
KeymapFile::Path() const
{
	return fPath;
}

const BString&
KeymapFile::Text() const
{
	return fText;
}

const BString&
KeymapFile::StoreDigest() const
{
	return fStoreDigest;
}
