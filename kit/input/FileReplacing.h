// Writing files so that a reader sees the old file or the new one, never
// part of either; and the config folders they live in.
#ifndef _FILE_REPLACING_H
#define _FILE_REPLACING_H

#include <String.h>

namespace BPrivate {

// The user's config folder: $XDG_CONFIG_HOME, else ~/.config.
BString ConfigHome();

// mkdir -p; new folders are private to the user. 0 or the errno.
int MakeFolders(const BString& folder);

// Makes `text` the file at `path`, all or nothing: a fresh temporary file
// beside it (".<name>.XXXXXX") is written and fsync'ed and renamed over the
// path (a link there is replaced, not followed), then the folder is
// fsync'ed. `beforeRename`, when given, runs right before the rename.
// 0, or the errno of the step that failed (the path unchanged unless only
// the fsync of the folder failed).
int ReplaceFile(const BString& path, const BString& text,
	void (*beforeRename)() = nullptr);

}	// namespace BPrivate

#endif
