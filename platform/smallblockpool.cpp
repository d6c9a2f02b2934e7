#include "platform/smallblockpool.h"

#include "platform/addresssanitizer.h"
#include "platform/largearray.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <mutex>
#include <new>

#ifdef KESTROVA_UNDER_ASAN

void* AllocateArrayBlock(std::size_t size) { return ::operator new(size); }
void FreeArrayBlock(void* block, std::size_t) noexcept { ::operator delete(block); }
void GiveBackCachedSmallBlocks() noexcept {}
std::size_t SmallBlockSlabCount() { return 0; }
std::size_t SmallBlockKeptSlabCount() { return 0; }

#else

using namespace small_blocks;

namespace {
// The array classes are the powers of two above MAX_SMALL_BLOCK up to MAX_ARRAY_BLOCK.
constexpr std::size_t ARRAY_CLASS_COUNT = std::bit_width(MAX_ARRAY_BLOCK) - std::bit_width(MAX_SMALL_BLOCK);
constexpr std::size_t CLASS_COUNT = SMALL_CLASS_COUNT + ARRAY_CLASS_COUNT;
static_assert(std::has_single_bit(MAX_SMALL_BLOCK) && std::has_single_bit(MAX_ARRAY_BLOCK));
static_assert(MAX_ARRAY_BLOCK <= SMALL_BLOCK_SLAB / 2);

// The size class of a block of that size (at most MAX_ARRAY_BLOCK).
std::size_t ClassOf(std::size_t size)
{
    if (size <= MAX_SMALL_BLOCK)
        return SmallClassOf(size);
    return SMALL_CLASS_COUNT - 1 + std::bit_width(size - 1) - std::bit_width(MAX_SMALL_BLOCK - 1);
}

constexpr std::size_t BlockSizeOf(std::size_t index)
{
    if (index < SMALL_CLASS_COUNT)
        return SmallBlockSizeOf(index);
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

// The slab of a block: a slab lies at a multiple of its size.
Slab* SlabOf(void* block)
{
    return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(SMALL_BLOCK_SLAB - 1));
}

class Pool {
public:
    void* Allocate(std::size_t index)
    {
        const BlockBatch batch = AllocateBatch(index, 1);
        return batch.freeBlock != nullptr ? batch.freeBlock : batch.run;
    }

    void Free(void* block) { FreeBlocks(&block, 1); }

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

    // Gives back that many blocks under one lock, in the order of their freeing, so that
    // the slabs give them out again as they would have had each come back at once: in
    // the reverse order, in which blocks freed one after another mostly lie one after
    // another and are read from memory ahead of their use. Blocks that follow one another
    // in the list and lie in one slab are given to the slab at once: those that end the
    // slab's carved part (blocks freed newest first) go back to its never used part,
    // untouched; the others are chained first.
    void FreeBlocks(void* const* blocks, std::size_t count) noexcept
    {
        const std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < count;) {
            Slab* slab = SlabOf(blocks[i]);
            const std::size_t first = i;
            char* unused = slab->unused;
            for (; i < count && blocks[i] == unused - slab->blockSize; ++i)
                unused -= slab->blockSize;
            slab->unused = unused;
            std::size_t given = i - first;
            void* chain = slab->freeBlocks;
            for (; i < count && SlabOf(blocks[i]) == slab; ++i, ++given) {
                *static_cast<void**>(blocks[i]) = chain;
                chain = blocks[i];
            }
            PutChain(slab, chain, given);
        }
    }

    // Gives back the never used blocks from first to end, the rest of a run: when they end
    // the slab's carved part, they go back to its never used part, untouched; otherwise
    // they join its free blocks.
    void FreeRun(char* first, char* end) noexcept
    {
        const std::lock_guard lock(m_mutex);
        Slab* slab = SlabOf(first);
        const std::size_t blocks = std::size_t(end - first) / slab->blockSize;
        void* chain = slab->freeBlocks;
        if (slab->unused == end) {
            slab->unused = first;
        } else {
            for (char* block = first; block != end; block += slab->blockSize) {
                *reinterpret_cast<void**>(block) = chain;
                chain = block;
            }
        }
        PutChain(slab, chain, blocks);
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

    // Makes chain, whose last block links to the slab's free blocks, the slab's free blocks.
    void PutChain(Slab* slab, void* chain, std::size_t blocks) noexcept
    {
        const std::size_t index = ClassOf(slab->blockSize);
        slab->freeBlocks = chain;
        slab->liveBlocks -= blocks;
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

// A floor that no count of freed blocks reaches.
constexpr std::uint32_t NEVER = std::numeric_limits<std::uint32_t>::max();
} // namespace

// Every thread keeps a few free blocks of each small size class, so that most blocks
// are given out and taken back without the pool's lock: a thread that runs out takes
// blocks under one lock, and one that holds too many gives them all back under one lock.
// A block may be freed on another thread than the one it came from; it then joins that
// thread's blocks. The blocks a thread holds count as in use for their slabs until they
// go back to the pool: when the thread ends, or when it asks to (GiveBackCachedSmallBlocks).
//
// The blocks of one thread (see ThreadBlocks): allocation takes the newest freed blocks
// down to the class's floor, then the run, then blocks from the pool.
//
// The capacity is nought and the floor NEVER before the thread's first block and after
// the thread has given its blocks back at its end, so that then every block takes the
// slow way (StartOrBypass). After the thread has freed more than it may hold since it
// last took blocks from the pool (a drawing dropped), the floor is NEVER too: the next
// allocation gives all the class's blocks back first, as their last ones would
// otherwise keep their slab from being emptied and used anew from its start.
constinit thread_local ThreadBlocks small_blocks::t_blocks = [] {
    ThreadBlocks blocks{};
    blocks.floor.fill(NEVER);
    return blocks;
}();

namespace {
// Gives a class's blocks back to the pool: the run first, which lies beyond the blocks
// given out last, so that those, when they were freed newest first, follow it back into
// their slab's never used part.
void GiveBackClass(std::size_t index) noexcept
{
    if (t_blocks.run[index] != t_blocks.runEnd[index])
        ThePool().FreeRun(t_blocks.run[index], t_blocks.runEnd[index]);
    t_blocks.run[index] = t_blocks.runEnd[index] = nullptr;
    if (t_blocks.freedCount[index] != 0)
        ThePool().FreeBlocks(FreedOf(index), t_blocks.freedCount[index]);
    t_blocks.freedCount[index] = 0;
}

// Gives the thread's blocks back when it ends; from then on its blocks come from and go
// to the pool directly, which serves the objects that thread-local and, on the main
// thread, static destructors free later.
struct ThreadBlocksOwner {
    ~ThreadBlocksOwner()
    {
        GiveBackCachedSmallBlocks();
        t_blocks.capacity.fill(0);
        t_blocks.floor.fill(NEVER);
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
        for (std::size_t index = 0; index < SMALL_CLASS_COUNT; ++index) {
            t_blocks.capacity[index] = CacheCapacityOf(index);
            t_blocks.floor[index] = 0;
        }
        t_blocks.started = true;
    }
    return true;
}
} // namespace

// Gives out a block when neither a freed block may be nor the run holds one: from the
// pool (see AllocateBatch), after giving all the class's blocks back if the floor says so.
void* small_blocks::AllocateWithNoneHeld(std::size_t index)
{
    if (!StartOrBypass())
        return ThePool().Allocate(index);
    if (t_blocks.floor[index] == NEVER) {
        GiveBackClass(index);
        t_blocks.floor[index] = 0;
    }
    const BlockBatch batch = ThePool().AllocateBatch(index, CacheCapacityOf(index) * RUN_FACTOR);
    if (batch.freeBlock != nullptr)
        return batch.freeBlock;
    t_blocks.run[index] = batch.run;
    t_blocks.runEnd[index] = batch.runEnd;
    return TakeFromRun(index);
}

// Takes a block freed when the class holds as many as it may: gives them all back.
void small_blocks::FreeWithNoRoom(void* block, std::size_t index) noexcept
{
    if (!StartOrBypass()) {
        ThePool().Free(block);
        return;
    }
    if (t_blocks.freedCount[index] == t_blocks.capacity[index]) {
        GiveBackClass(index);
        t_blocks.floor[index] = NEVER;
    }
    FreedOf(index)[t_blocks.freedCount[index]++] = block;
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

void GiveBackCachedSmallBlocks() noexcept
{
    for (std::size_t index = 0; index < SMALL_CLASS_COUNT; ++index)
        GiveBackClass(index);
}

std::size_t SmallBlockSlabCount() { return ThePool().SlabCount(); }
std::size_t SmallBlockKeptSlabCount() { return ThePool().KeptSlabCount(); }

#endif
