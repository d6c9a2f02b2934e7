/*
 * Counts the processors in the calling thread's affinity mask, else the hardware's count, never
 * below 1.
 */
#include "platform/cpucount.h"

#include <algorithm>
#include <thread>

#include <sched.h>

int UsableProcessorCount()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may answer 0 when unknown, hence the floor of 1.
    return std::max(1, int(std::thread::hardware_concurrency()));
}
