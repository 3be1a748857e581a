// Where the program keeps its two files that have fixed names in /tmp. A
// user alone on the machine gets the fixed path. Where another user holds
// that name, or something we may not replace is there (a folder, a FIFO),
// the same name in a private folder of this user is used instead: in
// $XDG_RUNTIME_DIR/zorvel, else in a 0700 folder of our own under /tmp.
// The choice is made once per name and said once on stderr.
#ifndef ZORVEL_MODEL_TMP_PATHS_H
#define ZORVEL_MODEL_TMP_PATHS_H

#include <String.h>

// `name` is a file name ("ZorvelKeymap.txt"); the path to use for it.
BString TmpPath(const char* name);

// Test only: forgets the choices made so far.
void ForgetTmpPathsForTesting();

#endif
