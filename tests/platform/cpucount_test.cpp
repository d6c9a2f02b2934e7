#include "platform/cpucount.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include <sched.h>

namespace {

// The processors the thread may run on now, lowest first.
std::vector<int> AllowedProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> allowed;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &set))
                allowed.push_back(cpu);
        }
    }
    return allowed;
}

// What UsableProcessorCount answers on a thread bound to the first `count` processors it
// may use; -1 when the binding fails.
int CountBoundTo(int count)
{
    int answer = -1;
    std::thread([&] {
        const std::vector<int> allowed = AllowedProcessors();
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int i = 0; i < count && i < int(allowed.size()); ++i)
            CPU_SET(allowed[std::size_t(i)], &set);
        if (sched_setaffinity(0, sizeof set, &set) == 0)
            answer = UsableProcessorCount();
    }).join();
    return answer;
}

TEST(UsableProcessorCountTest, FollowsTheAffinityMask)
{
    const int allowed = int(AllowedProcessors().size());
    ASSERT_GE(allowed, 1);
    EXPECT_EQ(UsableProcessorCount(), allowed);
    EXPECT_EQ(CountBoundTo(1), 1);
    if (allowed >= 2) {
        EXPECT_EQ(CountBoundTo(2), 2);
    }
}

} // namespace
