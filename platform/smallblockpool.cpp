#include "platform/smallblockpool.h"

#include "platform/addresssanitizer.h"
#include "platform/largearray.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <mutex>
#include <new>

#ifdef KESTROVA_UNDER_ASAN

void* AllocateSmallBlock(std::size_t size) { return ::operator new(size); }
void FreeSmallBlock(void* block, std::size_t) noexcept { ::operator delete(block); }
void* AllocateArrayBlock(std::size_t size) { return ::operator new(size); }
void FreeArrayBlock(void* block, std::size_t) noexcept { ::operator delete(block); }
std::size_t SmallBlockSlabCount() { return 0; }
std::size_t SmallBlockKeptSlabCount() { return 0; }

#else

namespace {
constexpr std::size_t GRAIN = 16;
constexpr std::size_t SMALL_CLASS_COUNT = MAX_SMALL_BLOCK / GRAIN;
// The array classes are the powers of two above MAX_SMALL_BLOCK up to MAX_ARRAY_BLOCK.
constexpr std::size_t ARRAY_CLASS_COUNT = std::bit_width(MAX_ARRAY_BLOCK) - std::bit_width(MAX_SMALL_BLOCK);
constexpr std::size_t CLASS_COUNT = SMALL_CLASS_COUNT + ARRAY_CLASS_COUNT;
static_assert(std::has_single_bit(MAX_SMALL_BLOCK) && std::has_single_bit(MAX_ARRAY_BLOCK));
static_assert(MAX_ARRAY_BLOCK <= SMALL_BLOCK_SLAB / 2);

// The size class of a block of that size (at most MAX_ARRAY_BLOCK).
std::size_t ClassOf(std::size_t size)
{
    if (size <= MAX_SMALL_BLOCK)
        return (size + GRAIN - 1) / GRAIN - 1;
    return SMALL_CLASS_COUNT - 1 + std::bit_width(size - 1) - std::bit_width(MAX_SMALL_BLOCK - 1);
}

std::size_t BlockSizeOf(std::size_t index)
{
    if (index < SMALL_CLASS_COUNT)
        return (index + 1) * GRAIN;
    return MAX_SMALL_BLOCK << (index - SMALL_CLASS_COUNT + 1);
}

// Empty slabs kept for the next use instead of going back to the system at once, so
// that making and dropping a few objects does not map and unmap a slab each time: at
// least this many, and up to as many as are in use. A job is replaced (opened over,
// restored by undo) by one of about its own size while it still lives; the slabs that
// it gives back afterwards are what the next replacement needs, and taking them again
// spares the system zeroing fresh pages for every one. Memory held idle so stays below
// what the live objects take, and goes back as they go (a job closed or emptied).
constexpr std::size_t MIN_KEPT_EMPTY_SLABS = 4;

// The head of every slab; the slab's blocks follow it. A slab lies at a multiple of its
// size, so that the slab of a block is the block's address rounded down.
struct alignas(GRAIN) Slab {
    // In the list of its size class's slabs that have free blocks.
    Slab* previous = nullptr;
    Slab* next = nullptr;
    bool listed = false;
    std::size_t blockSize = 0;
    // Blocks given back, each holding the next one's address.
    void* freeBlocks = nullptr;
    // The part of the slab that has never been given out.
    char* unused = nullptr;
    std::size_t liveBlocks = 0;

    char* End() { return reinterpret_cast<char*>(this) + SMALL_BLOCK_SLAB; }
    bool HasFreeBlock() { return freeBlocks != nullptr || std::size_t(End() - unused) >= blockSize; }
};

class Pool {
public:
    void* Allocate(std::size_t size)
    {
        const std::size_t index = ClassOf(size);
        const std::lock_guard lock(m_mutex);
        Slab* slab = m_partial[index];
        if (slab == nullptr) {
            slab = TakeSlab(index);
            Link(index, slab);
        }
        void* block = nullptr;
        if (slab->freeBlocks != nullptr) {
            block = slab->freeBlocks;
            slab->freeBlocks = *static_cast<void**>(block);
        } else {
            block = slab->unused;
            slab->unused += slab->blockSize;
        }
        ++slab->liveBlocks;
        if (!slab->HasFreeBlock())
            Unlink(index, slab);
        return block;
    }

    void Free(void* block)
    {
        auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(SMALL_BLOCK_SLAB - 1));
        const std::size_t index = ClassOf(slab->blockSize);
        const std::lock_guard lock(m_mutex);
        *static_cast<void**>(block) = slab->freeBlocks;
        slab->freeBlocks = block;
        --slab->liveBlocks;
        if (!slab->listed)
            Link(index, slab);
        if (slab->liveBlocks == 0) {
            Unlink(index, slab);
            --m_classSlabs[index];
            GiveBack(slab);
        }
    }

    std::size_t SlabCount()
    {
        const std::lock_guard lock(m_mutex);
        return m_slabCount;
    }

    std::size_t KeptSlabCount()
    {
        const std::lock_guard lock(m_mutex);
        return m_keptCount;
    }

private:
    void Link(std::size_t index, Slab* slab)
    {
        slab->previous = nullptr;
        slab->next = m_partial[index];
        if (slab->next != nullptr)
            slab->next->previous = slab;
        m_partial[index] = slab;
        slab->listed = true;
    }

    void Unlink(std::size_t index, Slab* slab)
    {
        if (slab->previous != nullptr)
            slab->previous->next = slab->next;
        else
            m_partial[index] = slab->next;
        if (slab->next != nullptr)
            slab->next->previous = slab->previous;
        slab->listed = false;
    }

    // An empty slab for blocks of the size class: a kept one, else a new one.
    Slab* TakeSlab(std::size_t index)
    {
        void* memory = nullptr;
        if (m_kept != nullptr) {
            memory = m_kept;
            m_kept = m_kept->next;
            --m_keptCount;
        } else {
            memory = MapSlab(index);
            ++m_slabCount;
        }
        ++m_classSlabs[index];
        auto* slab = new (memory) Slab;
        slab->blockSize = BlockSizeOf(index);
        slab->unused = reinterpret_cast<char*>(slab + 1);
        return slab;
    }

    // A slab that has just become empty joins the kept ones; then kept slabs go back to
    // the system until they no longer outnumber those in use (nor the minimum). Only a
    // slab emptied lowers the number in use, so checking here keeps the bound.
    void GiveBack(Slab* slab)
    {
        slab->next = m_kept;
        m_kept = slab;
        ++m_keptCount;
        while (m_keptCount > std::max(MIN_KEPT_EMPTY_SLABS, m_slabCount - m_keptCount)) {
            Slab* surplus = m_kept;
            m_kept = surplus->next;
            --m_keptCount;
            FreeLargeArray(surplus, SMALL_BLOCK_SLAB);
            --m_slabCount;
        }
    }

    // A new slab at a multiple of its size. A size class's first slab goes on small
    // pages, so that a small drawing does not take a huge page for each size class it
    // uses; the class's further slabs are large arrays, on huge pages where the system
    // allows, and taken from the memory of arrays dropped while that is reused.
    void* MapSlab(std::size_t index) const
    {
        return m_classSlabs[index] > 0 ? AllocateLargeArray(SMALL_BLOCK_SLAB)
                                       : MapHugePageAligned(SMALL_BLOCK_SLAB, false);
    }

    std::mutex m_mutex;
    std::array<Slab*, CLASS_COUNT> m_partial{};
    // The kept empty slabs, linked through their own heads.
    Slab* m_kept = nullptr;
    std::size_t m_keptCount = 0;
    std::size_t m_slabCount = 0;
    // The slabs in use of each size class.
    std::array<std::size_t, CLASS_COUNT> m_classSlabs{};
};

// Never destroyed: objects freed by other static destructors still find it.
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

// A block from the slabs when its size is at most largest, else from the heap.
void* Allocate(std::size_t size, std::size_t largest)
{
    if (size == 0 || size > largest)
        return ::operator new(size);
    return ThePool().Allocate(size);
}

void Free(void* block, std::size_t size, std::size_t largest) noexcept
{
    if (block == nullptr)
        return;
    if (size == 0 || size > largest)
        ::operator delete(block);
    else
        ThePool().Free(block);
}
} // namespace

void* AllocateSmallBlock(std::size_t size) { return Allocate(size, MAX_SMALL_BLOCK); }
void FreeSmallBlock(void* block, std::size_t size) noexcept { Free(block, size, MAX_SMALL_BLOCK); }
void* AllocateArrayBlock(std::size_t size) { return Allocate(size, MAX_ARRAY_BLOCK); }
void FreeArrayBlock(void* block, std::size_t size) noexcept { Free(block, size, MAX_ARRAY_BLOCK); }

std::size_t SmallBlockSlabCount() { return ThePool().SlabCount(); }
std::size_t SmallBlockKeptSlabCount() { return ThePool().KeptSlabCount(); }

#endif
