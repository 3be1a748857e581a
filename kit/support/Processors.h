// How many processors this process may run on (its affinity mask), for
// the layer's choices that only pay with a second processor at hand.
#ifndef _PROCESSORS_H
#define _PROCESSORS_H

#include "SupportDefs.h"

namespace BPrivate {

// At least 1; 1 also when the mask cannot be read.
int32 UsableProcessorCount();

} // namespace BPrivate

#endif
