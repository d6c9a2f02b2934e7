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
// Arrays from this size on get memory of their own, advised for huge pages as a whole
// (see AllocateLargeArray); smaller ones come from the ordinary heap.
inline constexpr std::size_t LARGE_ARRAY_MIN_BYTES = std::size_t(256) << 10;

// Asks the system to back the whole huge pages (2 MiB, at multiples of 2 MiB) within the
// range with huge pages; the rest of the range is left as it is. Advice only: without
// huge pages the memory works as before.
void AdviseHugePages(void* data, std::size_t size);
// Gives the memory of the whole huge pages within the range back to the system, for
// memory that is no longer read: those pages read as zeros afterwards, and the rest of
// the range is left as it is. Memory given back early is soon taken again by the next
// large arrays, which the system then need not find anew.
void ReleaseHugePages(void* data, std::size_t size);
// New memory of the size rounded up to whole huge pages, at a multiple of the huge page
// size, advised for huge pages when asked; throws std::bad_alloc when there is none.
void* MapHugePageAligned(std::size_t size, bool adviseHugePages);
// Memory for an array of that many bytes, at least LARGE_ARRAY_MIN_BYTES: a mapping of
// its own at a multiple of the huge page size, all of it advised for huge pages (a block
// of the ordinary heap holds whole huge pages only in its middle). While a
// CLargeArrayReuse lives, the memory of arrays given back is kept and handed out again.
// Like the heap's, the memory handed out holds whatever it held before.
void* AllocateLargeArray(std::size_t bytes);
// Gives back what AllocateLargeArray gave for the same size.
void FreeLargeArray(void* data, std::size_t bytes) noexcept;

// While one lives, the memory of large arrays given back is kept and handed out again
// to the next ones that fit, instead of going back to the system and being mapped and
// faulted in anew: a step of work that makes and drops tables one after another (an
// import) then takes its memory from the system about once. The last one to go gives
// the memory kept back to the system. Any thread may make one.
class CLargeArrayReuse {
public:
    CLargeArrayReuse();
    ~CLargeArrayReuse();
    CLargeArrayReuse(const CLargeArrayReuse&) = delete;
    CLargeArrayReuse& operator=(const CLargeArrayReuse&) = delete;
};

// The bytes of large array memory now kept for reuse (for the tests).
std::size_t KeptLargeArrayBytes();

// The standard allocator for small arrays; large ones come from AllocateLargeArray.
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
        if (count * sizeof(T) < LARGE_ARRAY_MIN_BYTES)
            return std::allocator<T>::allocate(count);
        if (count > std::allocator_traits<std::allocator<T>>::max_size(*this))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateLargeArray(count * sizeof(T)));
    }

    void deallocate(T* data, std::size_t count) noexcept
    {
        if (count * sizeof(T) < LARGE_ARRAY_MIN_BYTES)
            std::allocator<T>::deallocate(data, count);
        else
            FreeLargeArray(data, count * sizeof(T));
    }
};

template <typename T>
using LargeVector = std::vector<T, LargeArrayAllocator<T>>;
