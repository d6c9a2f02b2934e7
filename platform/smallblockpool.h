#pragma once

#include <cstddef>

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
// Each thread keeps a few free blocks of every size class (up to 12 KiB of each), so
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
void* AllocateSmallBlock(std::size_t size);
// Gives back a block that AllocateSmallBlock gave for the same size.
void FreeSmallBlock(void* block, std::size_t size) noexcept;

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
