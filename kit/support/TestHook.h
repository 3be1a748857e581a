// The environment hooks that only the test suites and the benchmarks drive
// (a keymap load that kills itself at one step, a line when the first frame
// is on the screen, a shorter back-off of the watcher and its answer to a
// suite's ping). Only a build with ZORVEL_TEST_HOOKS (the suites' and
// the benchmarks') has them: elsewhere, the package's build among them,
// TEST_HOOK is nullptr and the hook's name is not in the binary.
#ifndef _TEST_HOOK_H
#define _TEST_HOOK_H

#ifdef ZORVEL_TEST_HOOKS
#include <cstdlib>
#define TEST_HOOK(name) getenv(name)
#else
#define TEST_HOOK(name) static_cast<const char*>(nullptr)
#endif

#endif
