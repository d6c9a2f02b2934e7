#include "platform/largearray.h"

#include <cstdint>

#include <sys/mman.h>

namespace {
constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t(2) << 20;
} // namespace

void AdviseHugePages(void* data, std::size_t size)
{
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t end = (start + size) & ~(HUGE_PAGE - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}
