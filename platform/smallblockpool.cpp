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
void GiveBackCachedSmallBlocks() noexcept {}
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

constexpr std::size_t BlockSizeOf(std::size_t index)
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

// What a thread takes from the pool at once for one size class: a free block given
// back, or else a run of count never used blocks that follow one another, left
// untouched until they are given out.
struct BlockBatch {
    void* freeBlock = nullptr;
    char* run = nullptr;
    char* runEnd = nullptr;
    std::size_t count = 0;
};

class Pool {
public:
    void* Allocate(std::size_t index)
    {
        const std::lock_guard lock(m_mutex);
        Slab* slab = PartialSlab(index);
        void* block = slab->freeBlocks != nullptr ? PopFreeBlock(slab) : Carve(slab, 1);
        Taken(index, slab, 1);
        return block;
    }

    void Free(void* block)
    {
        const std::lock_guard lock(m_mutex);
        PutBlock(block);
    }

    // Blocks of the size class under one lock: a free block given back, or else a run of
    // up to count never used ones. Taking many free blocks at once would read each (for
    // the next one's address) one after another, waiting for memory at every one; taken
    // one by one, that read overlaps the caller's work on the previous block.
    BlockBatch AllocateBatch(std::size_t index, std::size_t count)
    {
        const std::lock_guard lock(m_mutex);
        Slab* slab = PartialSlab(index);
        BlockBatch batch;
        if (slab->freeBlocks != nullptr) {
            batch.freeBlock = PopFreeBlock(slab);
            batch.count = 1;
        } else {
            batch.count = std::min(count, std::size_t(slab->End() - slab->unused) / slab->blockSize);
            batch.run = Carve(slab, batch.count);
            batch.runEnd = slab->unused;
        }
        Taken(index, slab, batch.count);
        return batch;
    }

    // Gives back blocks linked through their first words (the last to nullptr), the most
    // recently freed first, under one lock. The slabs take them back oldest first, as they would have had each block come
    // back at once, so that their free blocks are given out again in the reverse order of
    // their freeing: blocks freed one after another mostly lie one after another, and
    // given out so, they are read from memory ahead of their use.
    void FreeBatch(void* chain) noexcept
    {
        void* oldest = nullptr;
        while (chain != nullptr) {
            void* next = *static_cast<void**>(chain);
            *static_cast<void**>(chain) = oldest;
            oldest = chain;
            chain = next;
        }
        const std::lock_guard lock(m_mutex);
        while (oldest != nullptr) {
            void* next = *static_cast<void**>(oldest);
            PutBlock(oldest);
            oldest = next;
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
    // The slab that the size class's next blocks come from.
    Slab* PartialSlab(std::size_t index)
    {
        Slab* slab = m_partial[index];
        if (slab == nullptr) {
            slab = TakeSlab(index);
            Link(index, slab);
        }
        return slab;
    }

    static void* PopFreeBlock(Slab* slab)
    {
        void* block = slab->freeBlocks;
        slab->freeBlocks = *static_cast<void**>(block);
        return block;
    }

    // The first of that many never used blocks that follow one another.
    static char* Carve(Slab* slab, std::size_t blocks)
    {
        char* first = slab->unused;
        slab->unused += blocks * slab->blockSize;
        return first;
    }

    void Taken(std::size_t index, Slab* slab, std::size_t blocks)
    {
        slab->liveBlocks += blocks;
        if (!slab->HasFreeBlock())
            Unlink(index, slab);
    }

    void PutBlock(void* block) noexcept
    {
        auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(SMALL_BLOCK_SLAB - 1));
        const std::size_t index = ClassOf(slab->blockSize);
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

// Every thread keeps a few free blocks of each small size class, so that most blocks
// are given out and taken back without the pool's lock: a thread that runs out takes a
// batch under one lock, and one that holds too many gives them back under one lock. A
// block may be freed on another thread than the one it came from; it then joins that
// thread's blocks. The blocks a thread holds count as in use for their slabs until they
// go back to the pool: when the thread ends, or when it asks to (GiveBackCachedSmallBlocks).
//
// The blocks held stay below CACHE_BYTES for each size class, but a class holds at least
// MIN_CACHED_BLOCKS and at most MAX_CACHED_BLOCKS; a batch taken is half of that.
constexpr std::size_t CACHE_BYTES = std::size_t(16) << 10;
constexpr std::size_t MIN_CACHED_BLOCKS = 16;
constexpr std::size_t MAX_CACHED_BLOCKS = 128;

constexpr std::uint32_t CacheCapacityOf(std::size_t index)
{
    return std::uint32_t(std::clamp(CACHE_BYTES / BlockSizeOf(index), MIN_CACHED_BLOCKS, MAX_CACHED_BLOCKS));
}

// The blocks of one thread, trivially destroyed so that using them needs no check
// whether they have been made. For each class: the blocks to give out next, a chain of
// free blocks linked through their first words and a run of never used ones (see
// BlockBatch), and apart from them the blocks freed since, which become the chain once
// those run out; room for how many more blocks the class may hold, and whether it held
// too many since the thread last took blocks from the pool.
//
// Room is nought before the thread's first block and again after the thread has given
// its blocks back at its end, so that then every block takes the slow way (StartOrBypass).
struct ThreadBlocks {
    std::array<void*, SMALL_CLASS_COUNT> chain;
    std::array<char*, SMALL_CLASS_COUNT> run;
    std::array<char*, SMALL_CLASS_COUNT> runEnd;
    std::array<void*, SMALL_CLASS_COUNT> freed;
    std::array<std::uint32_t, SMALL_CLASS_COUNT> room;
    std::array<bool, SMALL_CLASS_COUNT> overflowed;
    bool started;
    bool ended;
};
constinit thread_local ThreadBlocks t_blocks{};

// Gives a class's blocks back to the pool.
void GiveBackClass(std::size_t index) noexcept
{
    void* chain = t_blocks.chain[index];
    for (char* block = t_blocks.run[index]; block != t_blocks.runEnd[index]; block += BlockSizeOf(index)) {
        *reinterpret_cast<void**>(block) = chain;
        chain = block;
    }
    ThePool().FreeBatch(chain);
    ThePool().FreeBatch(t_blocks.freed[index]);
    t_blocks.chain[index] = t_blocks.freed[index] = nullptr;
    t_blocks.run[index] = t_blocks.runEnd[index] = nullptr;
    t_blocks.room[index] = CacheCapacityOf(index);
}

void GiveBackHeldBlocks() noexcept
{
    for (std::size_t index = 0; index < SMALL_CLASS_COUNT; ++index) {
        if (t_blocks.room[index] != CacheCapacityOf(index))
            GiveBackClass(index);
    }
}

// Gives the thread's blocks back when it ends; from then on its blocks come from and go
// to the pool directly, which serves the objects that thread-local and, on the main
// thread, static destructors free later.
struct ThreadBlocksOwner {
    ~ThreadBlocksOwner()
    {
        GiveBackHeldBlocks();
        t_blocks.room.fill(0);
        t_blocks.ended = true;
    }
};

// Whether the thread may hold blocks: on its first block, makes the owner that gives
// them back at the thread's end; after that end, no longer.
bool StartOrBypass()
{
    if (t_blocks.ended)
        return false;
    if (!t_blocks.started) {
        static thread_local ThreadBlocksOwner owner;
        for (std::size_t index = 0; index < SMALL_CLASS_COUNT; ++index)
            t_blocks.room[index] = CacheCapacityOf(index);
        t_blocks.started = true;
    }
    return true;
}

// Whether the size goes to the small classes: 1 to MAX_SMALL_BLOCK bytes.
bool IsSmall(std::size_t size) { return size - 1 < MAX_SMALL_BLOCK; }

void* TakeFromRun(std::size_t index)
{
    char* block = t_blocks.run[index];
    t_blocks.run[index] += BlockSizeOf(index);
    ++t_blocks.room[index];
    return block;
}

void* TakeFromChain(std::size_t index)
{
    void* block = t_blocks.chain[index];
    t_blocks.chain[index] = *static_cast<void**>(block);
    ++t_blocks.room[index];
    return block;
}

// Gives out a block when the chain is empty: from the run, else from the blocks freed
// since, else from the pool (see AllocateBatch). When the thread has freed more than it
// may hold since it last took blocks from the pool (a drawing dropped), it gives all its
// blocks back first: its last ones would otherwise keep their slab from being emptied
// and used anew from its start.
[[gnu::noinline]] void* AllocateWithNoneHeld(std::size_t index)
{
    if (t_blocks.run[index] != t_blocks.runEnd[index])
        return TakeFromRun(index);
    if (!StartOrBypass())
        return ThePool().Allocate(index);
    if (t_blocks.freed[index] != nullptr && !t_blocks.overflowed[index]) {
        t_blocks.chain[index] = t_blocks.freed[index];
        t_blocks.freed[index] = nullptr;
        return TakeFromChain(index);
    }
    if (t_blocks.overflowed[index]) {
        GiveBackClass(index);
        t_blocks.overflowed[index] = false;
    }
    const BlockBatch batch = ThePool().AllocateBatch(index, CacheCapacityOf(index) / 2);
    if (batch.freeBlock != nullptr)
        return batch.freeBlock;
    t_blocks.run[index] = batch.run;
    t_blocks.runEnd[index] = batch.runEnd;
    t_blocks.room[index] -= std::uint32_t(batch.count);
    return TakeFromRun(index);
}

void PutFreed(void* block, std::size_t index)
{
    *static_cast<void**>(block) = t_blocks.freed[index];
    t_blocks.freed[index] = block;
    --t_blocks.room[index];
}

// Takes a block freed when the class holds as many as it may: gives them all back.
[[gnu::noinline]] void FreeWithNoRoom(void* block, std::size_t index) noexcept
{
    if (!StartOrBypass()) {
        ThePool().Free(block);
        return;
    }
    if (t_blocks.room[index] == 0) {
        GiveBackClass(index);
        t_blocks.overflowed[index] = true;
    }
    PutFreed(block, index);
}
} // namespace

void* AllocateSmallBlock(std::size_t size)
{
    if (!IsSmall(size))
        return ::operator new(size);
    const std::size_t index = ClassOf(size);
    if (t_blocks.chain[index] == nullptr)
        return AllocateWithNoneHeld(index);
    return TakeFromChain(index);
}

void FreeSmallBlock(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
    if (!IsSmall(size)) {
        ::operator delete(block);
        return;
    }
    const std::size_t index = ClassOf(size);
    if (t_blocks.room[index] == 0)
        FreeWithNoRoom(block, index);
    else
        PutFreed(block, index);
}

// The array classes are used too seldom to be worth holding per thread, and their blocks
// are large.
void* AllocateArrayBlock(std::size_t size)
{
    if (size == 0 || size > MAX_ARRAY_BLOCK)
        return ::operator new(size);
    return ThePool().Allocate(ClassOf(size));
}

void FreeArrayBlock(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
    if (size == 0 || size > MAX_ARRAY_BLOCK)
        ::operator delete(block);
    else
        ThePool().Free(block);
}

void GiveBackCachedSmallBlocks() noexcept { GiveBackHeldBlocks(); }

std::size_t SmallBlockSlabCount() { return ThePool().SlabCount(); }
std::size_t SmallBlockKeptSlabCount() { return ThePool().KeptSlabCount(); }

#endif
