#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Large arrays that are filled once and soon dropped (a file's text, the tables of an
// import) cost more in page faults than in the work done on them when the system maps
// them 4 KiB at a time. Advised for huge pages, where the system allows them, an array
// is mapped at one fault for every 2 MiB.

// The size of a huge page where the system has them.
inline constexpr std::size_t HUGE_PAGE_SIZE = std::size_t(2) << 20;

// Asks the system to back the whole huge pages (2 MiB, at multiples of 2 MiB) within the
// range with huge pages; the rest of the range is left as it is. Advice only: without
// huge pages the memory works as before.
void AdviseHugePages(void* data, std::size_t size);
// Gives the memory of the whole huge pages within the range back to the system, for
// memory that is no longer read: those pages read as zeros afterwards, and the rest of
// the range is left as it is. Memory given back early is soon taken again by the next
// large arrays, which the system then need not find anew.
void ReleaseHugePages(void* data, std::size_t size);

// The standard allocator, whose large blocks are advised for huge pages.
template <typename T>
struct LargeArrayAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = LargeArrayAllocator<U>;
    };

    LargeArrayAllocator() = default;
    template <typename U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        T* data = std::allocator<T>::allocate(count);
        AdviseHugePages(data, count * sizeof(T));
        return data;
    }
};

template <typename T>
using LargeVector = std::vector<T, LargeArrayAllocator<T>>;
