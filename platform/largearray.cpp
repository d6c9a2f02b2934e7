#include "platform/largearray.h"

#include <cstdint>

#include <sys/mman.h>

namespace {

constexpr std::uintptr_t HUGE_PAGE = HUGE_PAGE_SIZE;

// Gives the advice for the whole huge pages within the range.
void AdviseWholeHugePages(void* data, std::size_t size, int advice)
{
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t end = (start + size) & ~(HUGE_PAGE - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, advice);
}

} // namespace

void AdviseHugePages(void* data, std::size_t size) { AdviseWholeHugePages(data, size, MADV_HUGEPAGE); }

void ReleaseHugePages(void* data, std::size_t size) { AdviseWholeHugePages(data, size, MADV_DONTNEED); }
