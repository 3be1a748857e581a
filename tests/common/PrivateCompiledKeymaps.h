// An X server run by root compiles each keymap it is given by names into
// /var/lib/xkb/server-<display>.xkm and reads it back: servers of the same
// number started in other private /tmp's (suites of other builds under
// unshare) would read each other's keymaps there. Called in the server's
// process before its exec: a folder of its own where it may have one;
// others write to /tmp. Only system calls, as between fork and exec.
#ifndef _PRIVATE_COMPILED_KEYMAPS_H
#define _PRIVATE_COMPILED_KEYMAPS_H

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

inline void
PrivateCompiledKeymaps()
{
	if (geteuid() == 0 && unshare(CLONE_NEWNS) == 0
		&& mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0)
		mount("tmpfs", "/var/lib/xkb", "tmpfs", 0, "mode=755");
}

#endif
