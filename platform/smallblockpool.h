#pragma once

#include "platform/addresssanitizer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>

// Memory for the many small objects of a large drawing (its entities). Blocks of one size
// class (a multiple of 16 bytes, up to MAX_SMALL_BLOCK) are carved out of slabs of
// SMALL_BLOCK_SLAB bytes, so that a million objects cost a few hundred slabs instead of a
// million heap blocks: where the system allows, a slab is one huge page, which the
// system maps at one fault instead of at one fault for every 4 KiB. A slab whose blocks
// are all free again is kept for the next use while the empty slabs kept do not
// outnumber the slabs in use (a few are kept in any case); beyond that it goes back to
// the system.
// Larger sizes come from the ordinary heap. Any thread may allocate and free.
//
// Each thread keeps a few free blocks of every size class (up to 8 KiB of freed blocks
// and a run of untouched ones of each), so
// that most blocks come and go without the lock the threads share: they are taken and
// given back many at once under one lock. Those blocks count as in use for their slabs
// until the thread ends or calls GiveBackCachedSmallBlocks.
//
// The arrays that hold a drawing's objects (a layer's entity list, up to 64 Ki pointers)
// come from the same slabs, in size classes of powers of two up to MAX_ARRAY_BLOCK: a
// job opened over another then finds the memory of the arrays it replaces, which the
// ordinary heap would have given back to the system and taken anew, at a page fault for
// every 4 KiB.
//
// Builds with the address sanitizer take every block from the ordinary heap, so that the
// sanitizer sees each one.

inline constexpr std::size_t MAX_SMALL_BLOCK = 512;
inline constexpr std::size_t SMALL_BLOCK_SLAB = std::size_t(2) << 20;
inline constexpr std::size_t MAX_ARRAY_BLOCK = std::size_t(512) << 10;

// A block of at least size bytes, aligned to 16 bytes; throws std::bad_alloc when there is
// no memory.
inline void* AllocateSmallBlock(std::size_t size);
// Gives back a block that AllocateSmallBlock gave for the same size.
inline void FreeSmallBlock(void* block, std::size_t size) noexcept;

// Gives the blocks that the calling thread keeps back to the slabs, so that a slab whose
// blocks are all free again can go back to the system.
void GiveBackCachedSmallBlocks() noexcept;

// A block of at least size bytes for an array, aligned to 16 bytes: from the slabs up to
// MAX_ARRAY_BLOCK, beyond that from the heap; throws std::bad_alloc when there is no
// memory.
void* AllocateArrayBlock(std::size_t size);
// Gives back a block that AllocateArrayBlock gave for the same size.
void FreeArrayBlock(void* block, std::size_t size) noexcept;

// The allocator of arrays whose blocks come from AllocateArrayBlock.
template <typename T>
struct PooledArrayAllocator {
    using value_type = T;

    PooledArrayAllocator() = default;
    template <typename U>
    PooledArrayAllocator(const PooledArrayAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) { return static_cast<T*>(AllocateArrayBlock(count * sizeof(T))); }
    void deallocate(T* data, std::size_t count) noexcept { FreeArrayBlock(data, count * sizeof(T)); }

    template <typename U>
    bool operator==(const PooledArrayAllocator<U>&) const noexcept
    {
        return true;
    }
};

// Slabs now taken from the system, in use or kept, and of those the empty ones kept (for
// the tests).
std::size_t SmallBlockSlabCount();
std::size_t SmallBlockKeptSlabCount();

#ifdef KESTROVA_UNDER_ASAN

inline void* AllocateSmallBlock(std::size_t size) { return ::operator new(size); }
inline void FreeSmallBlock(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

// The blocks that each thread keeps, and the ways in and out of them that every block
// takes: inline, as a large drawing makes and drops a million objects, and the size of
// each is known where it is made, which leaves a few instructions for each block.
namespace small_blocks {
inline constexpr std::size_t GRAIN = 16;
inline constexpr std::size_t SMALL_CLASS_COUNT = MAX_SMALL_BLOCK / GRAIN;

// The small size class of a block of that size (1 to MAX_SMALL_BLOCK bytes), and the size
// of the blocks of a class.
constexpr std::size_t SmallClassOf(std::size_t size) { return (size + GRAIN - 1) / GRAIN - 1; }
constexpr std::size_t SmallBlockSizeOf(std::size_t index) { return (index + 1) * GRAIN; }

// A class holds up to CACHE_BYTES of freed blocks, but at least MIN_CACHED_BLOCKS and
// at most MAX_CACHED_BLOCKS, and a run of never used blocks RUN_FACTOR times as long: the
// run is memory not yet touched, which costs nothing to hold, while each run taken costs
// the shared lock.
inline constexpr std::size_t CACHE_BYTES = std::size_t(8) << 10;
inline constexpr std::size_t MIN_CACHED_BLOCKS = 16;
inline constexpr std::size_t MAX_CACHED_BLOCKS = 64;
inline constexpr std::size_t RUN_FACTOR = 4;

constexpr std::uint32_t CacheCapacityOf(std::size_t index)
{
    return std::uint32_t(std::clamp(CACHE_BYTES / SmallBlockSizeOf(index), MIN_CACHED_BLOCKS, MAX_CACHED_BLOCKS));
}

// Where each class's freed blocks begin in the one array of all classes.
inline constexpr std::array<std::uint32_t, SMALL_CLASS_COUNT + 1> SLOT_OFFSETS = [] {
    std::array<std::uint32_t, SMALL_CLASS_COUNT + 1> offsets{};
    for (std::size_t index = 0; index < SMALL_CLASS_COUNT; ++index)
        offsets[index + 1] = offsets[index] + CacheCapacityOf(index);
    return offsets;
}();

// The blocks of one thread (see smallblockpool.cpp), trivially destroyed so that using them
// needs no check whether they have been made. For each class: its freed blocks, the oldest
// first, kept in an array rather than linked through the blocks, so that giving many back
// does not wait for memory at each block; how many there are, and the capacity for them;
// the number of freed blocks that must stay (floor); and a run of never used blocks that
// follow one another.
struct ThreadBlocks {
    std::array<void*, SLOT_OFFSETS.back()> freed;
    std::array<std::uint32_t, SMALL_CLASS_COUNT> freedCount;
    std::array<std::uint32_t, SMALL_CLASS_COUNT> capacity;
    std::array<std::uint32_t, SMALL_CLASS_COUNT> floor;
    std::array<char*, SMALL_CLASS_COUNT> run;
    std::array<char*, SMALL_CLASS_COUNT> runEnd;
    bool started;
    bool ended;
};
extern constinit thread_local ThreadBlocks t_blocks;

// The ways past the thread's blocks: when it holds none to give out, and when it holds as
// many freed ones as it may.
void* AllocateWithNoneHeld(std::size_t index);
void FreeWithNoRoom(void* block, std::size_t index) noexcept;

// Whether the size goes to the small classes: 1 to MAX_SMALL_BLOCK bytes.
constexpr bool IsSmall(std::size_t size) { return size - 1 < MAX_SMALL_BLOCK; }

// The class's freed blocks in the thread's array.
inline void** FreedOf(std::size_t index) { return t_blocks.freed.data() + SLOT_OFFSETS[index]; }

// The next block of the class's run, which must hold one.
inline void* TakeFromRun(std::size_t index)
{
    char* block = t_blocks.run[index];
    t_blocks.run[index] = block + SmallBlockSizeOf(index);
    return block;
}
} // namespace small_blocks

inline void* AllocateSmallBlock(std::size_t size)
{
    using namespace small_blocks;
    if (!IsSmall(size))
        return ::operator new(size);
    const std::size_t index = SmallClassOf(size);
    if (t_blocks.freedCount[index] > t_blocks.floor[index])
        return FreedOf(index)[--t_blocks.freedCount[index]];
    if (t_blocks.run[index] == t_blocks.runEnd[index])
        return AllocateWithNoneHeld(index);
    return TakeFromRun(index);
}

inline void FreeSmallBlock(void* block, std::size_t size) noexcept
{
    using namespace small_blocks;
    if (block == nullptr)
        return;
    if (!IsSmall(size)) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = SmallClassOf(size);
    if (t_blocks.freedCount[index] == t_blocks.capacity[index])
        FreeWithNoRoom(block, index);
    else
        FreedOf(index)[t_blocks.freedCount[index]++] = block;
}

#endif
