// Writing files so that a reader sees the old file or the new one, never
// part of either; and the config folders they live in.
#ifndef _FILE_REPLACING_H
#define _FILE_REPLACING_H

#include <String.h>

namespace BPrivate {

// The user's config folder: $XDG_CONFIG_HOME, else ~/.config.
BString ConfigHome();
// The user's cache folder: $XDG_CACHE_HOME, else ~/.cache.
BString CacheHome();

// mkdir -p; new folders are private to the user. 0 or the errno.
[[nodiscard]] int MakeFolders(const BString& folder);

// Root writing into a folder that another user owns (sudo keeping HOME)
// would leave that user files they cannot replace: the uid of that owner
// when we run as root and the nearest existing folder of `folder` belongs
// to someone else, otherwise -1.
int ForeignOwnerForRoot(const BString& folder);

// Removes what ReplaceFile() left beside `path` when a process was killed
// in the middle: ".<name>.*" files in its folder that are regular, ours and
// older than a minute (a writer at work is younger). Links are never
// followed.
void RemoveStaleTemporaries(const BString& path);
// The same for the files in `folder` whose names start with `prefix`.
void RemoveStaleFiles(const BString& folder, const BString& prefix);

// Makes `text` the file at `path`, all or nothing: a fresh temporary file
// beside it (".<name>.XXXXXX") is written and fsync'ed and renamed over the
// path (a link there is replaced, not followed), then the folder is
// fsync'ed. `beforeRename`, when given, runs right before the rename.
// 0, or the errno of the step that failed (the path unchanged unless only
// the fsync of the folder failed).
[[nodiscard]] int ReplaceFile(
	const BString& path, const BString& text, void (*beforeRename)() = nullptr);

// The same without waiting for the disk, for a file that can be made again
// from another after a crash: a reader sees the old file or the new one,
// but a machine that goes down may lose either. 0 or the errno.
[[nodiscard]] int ReplaceFileUnsynced(const BString& path, const BString& text);

// The same for a hand-off that needs the old-or-new promise but not to
// outlive a crash (a file in /tmp that a command reads next): nothing is
// fsync'ed, and *descriptor is left open for reading and writing on what is
// now the file at `path`, for the caller to close. 0 or the errno.
[[nodiscard]] int ReplaceFileKeepingOpen(
	const BString& path, const BString& text, int* descriptor);

// Writes `text` to a new file at `path` (never an existing one, never
// through a link), for a private folder where nobody else writes and no
// reader needs the old-or-new promise. 0 or the errno.
[[nodiscard]] int WriteNewFile(const BString& path, const BString& text);

} // namespace BPrivate

#endif
