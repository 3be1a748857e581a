// The system clock of the kernel kit: what the layer time-stamps its
// messages with.
#ifndef _OS_H
#define _OS_H

#include "SupportDefs.h"

// Microseconds on a clock that only moves forward (not the time of day).
bigtime_t system_time();

#endif
