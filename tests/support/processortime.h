#pragma once

#include <chrono>
#include <ctime>

// The processor time this program has used so far, in all its threads. Bounds on what an
// operation costs are measured with it: other work on the same cores stretches the time on
// the wall clock, not the processor time the operation takes.
inline std::chrono::milliseconds ProcessorTimeUsed()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(used.tv_sec) +
                                                                 std::chrono::nanoseconds(used.tv_nsec));
}
