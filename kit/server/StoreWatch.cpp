#include "StoreWatch.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

#include <KeymapStore.h>

namespace BPrivate {

// The store is replaced by a rename, and written in place by nobody; the
// folder is made here when there is none yet, so that the first store is
// seen too. Root makes nothing in another user's folder: it then follows
// no outside change, and says so.
StoreWatch::StoreWatch() :
	fFd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
	KeymapStore store;
	BString refused;
	if (store.RefusesRoot(&refused))
		fprintf(stderr,
			"%s: changes made outside the program are not followed: %s\n",
			program_invocation_short_name, refused.String());
	if (fFd >= 0
		&& (refused.Length() > 0 || store.MakeFolder() != 0
			|| inotify_add_watch(
				   fFd, store.Folder().String(), IN_MOVED_TO | IN_CLOSE_WRITE)
				< 0)) {
		close(fFd);
		fFd = -1;
	}
}

StoreWatch::~StoreWatch()
{
	if (fFd >= 0)
		close(fFd);
}

bool
StoreWatch::TakeChanges()
{
	bool changed = false;
	alignas(inotify_event) char buffer[4096];
	for (;;) {
		ssize_t length = fFd >= 0 ? read(fFd, buffer, sizeof(buffer)) : -1;
		if (length <= 0)
			return changed;
		for (char* at = buffer; at < buffer + length;) {
			inotify_event* event = (inotify_event*)at;
			changed = changed
				|| (event->len > 0 && strcmp(event->name, kStoreFileName) == 0);
			at += sizeof(inotify_event) + event->len;
		}
	}
}

} // namespace BPrivate
