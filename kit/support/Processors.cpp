/*
 * Counts the processors in the calling thread's affinity mask, answering 1 when that fails.
 */
#include "Processors.h"

#include <sched.h>

namespace BPrivate {

int32
UsableProcessorCount()
{
	cpu_set_t processors;
	if (sched_getaffinity(0, sizeof(processors), &processors) != 0)
		return 1;
	const int32 count = CPU_COUNT(&processors);
	return count > 0 ? count : 1;
}

} // namespace BPrivate
