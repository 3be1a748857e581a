// Any bytes as keymap source text: parse, write back, parse again.
#include "FuzzMain.h"
#include "KeymapFuzzChecks.h"

ZORVEL_FUZZ_TARGET(fuzz::CheckKeymapSource)
