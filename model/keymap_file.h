// KeymapFile: the outcome of writing a keymap source file. On success it
// owns a descriptor open on the file just written, so that loading reads
// exactly that text and never the path again; otherwise it carries a
// one-line reason for an alert.
#ifndef ZORVEL_MODEL_KEYMAP_FILE_H
#define ZORVEL_MODEL_KEYMAP_FILE_H

#include <String.h>

#include "model/file_descriptor.h"

class KeymapFile {
public:
	// Writes the whole text to a fresh file beside `path` and renames it
	// onto `path`; a link planted at `path` is replaced, not followed. What
	// writers killed before their rename left beside it is removed by the
	// load, while its command runs.
	// `storeDigest` names the store the text was made from (or is empty).
	static KeymapFile Write(const BString& path, const BString& text,
		const BString& storeDigest = BString());

	KeymapFile(KeymapFile&&) noexcept = default;
	KeymapFile& operator=(KeymapFile&&) noexcept = default;

	bool IsWritten() const;
	const BString& Reason() const;
	const BString& Path() const;
	// The text written; empty when not written.
	const BString& Text() const;
	// Open for reading and writing; -1 when not written.
	int Descriptor() const;
	const BString& StoreDigest() const;

private:
	KeymapFile(FileDescriptor descriptor, BString reason);

	FileDescriptor fDescriptor;
	BString fPath;
	BString fText;
	BString fReason;
	BString fStoreDigest;
};

#endif
