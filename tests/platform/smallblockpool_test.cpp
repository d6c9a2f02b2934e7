#include "platform/smallblockpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Block {
    void* address;
    std::size_t size;
};

// Blocks of every size stay apart, aligned and writable, whether they come from slabs or
// from the heap, and blocks given back are given out again before a new slab is taken.
TEST(SmallBlockPool, BlocksOfEverySizeAreDistinctAlignedAndReused)
{
    std::vector<Block> blocks;
    for (int round = 0; round < 200; ++round) {
        for (std::size_t size : {std::size_t(1), std::size_t(16), std::size_t(17), std::size_t(184),
                                 std::size_t(200), MAX_SMALL_BLOCK, MAX_SMALL_BLOCK + 1, std::size_t(4096)}) {
            void* block = AllocateSmallBlock(size);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
            std::memset(block, round & 0xFF, size);
            blocks.push_back({block, size});
        }
    }
    std::set<void*> addresses;
    for (const Block& block : blocks) {
        EXPECT_TRUE(addresses.insert(block.address).second);
        // Nothing else wrote into the block.
        const auto* bytes = static_cast<const unsigned char*>(block.address);
        EXPECT_EQ(bytes[block.size - 1], bytes[0]);
    }

    const std::size_t slabs = SmallBlockSlabCount();
    for (const Block& block : blocks)
        FreeSmallBlock(block.address, block.size);
    for (const Block& block : blocks) {
        void* again = AllocateSmallBlock(block.size);
        FreeSmallBlock(again, block.size);
    }
    EXPECT_LE(SmallBlockSlabCount(), slabs);
}

// Array blocks of every class (and beyond the largest) stay apart and aligned, each
// filled whole; given back, they serve arrays of the same sizes again without new slabs.
TEST(SmallBlockPool, ArrayBlocksOfEveryClassAreDistinctAlignedAndReused)
{
    const std::vector<std::size_t> sizes = {1,      MAX_SMALL_BLOCK + 1, 1000,   1024, 1025, 4096, 200000,
                                            262145, MAX_ARRAY_BLOCK,     MAX_ARRAY_BLOCK + 1};
    std::vector<Block> blocks;
    for (int round = 0; round < 8; ++round) {
        for (std::size_t size : sizes) {
            void* block = AllocateArrayBlock(size);
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
            std::memset(block, int(blocks.size() & 0xFF), size);
            blocks.push_back({block, size});
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(blocks[i].address);
        EXPECT_EQ(bytes[0], i & 0xFF);
        EXPECT_EQ(bytes[blocks[i].size - 1], i & 0xFF);
    }
    const std::size_t slabs = SmallBlockSlabCount();
    for (const Block& block : blocks)
        FreeArrayBlock(block.address, block.size);
    for (Block& block : blocks)
        block.address = AllocateArrayBlock(block.size);
    EXPECT_EQ(SmallBlockSlabCount(), slabs);
    for (const Block& block : blocks)
        FreeArrayBlock(block.address, block.size);
}

// A vector on the pool's allocator grows and shrinks like any other.
TEST(SmallBlockPool, VectorOnThePoolKeepsItsElements)
{
    std::vector<std::uint64_t, PooledArrayAllocator<std::uint64_t>> values;
    for (std::uint64_t i = 0; i < 100000; ++i)
        values.push_back(i * 7);
    values.resize(1000);
    values.shrink_to_fit();
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], i * 7);
}

// Blocks of one size enough to fill that many slabs.
std::vector<void*> FillSlabs(std::size_t slabs)
{
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < slabs * SMALL_BLOCK_SLAB / 64; ++i)
        blocks.push_back(AllocateSmallBlock(64));
    return blocks;
}

// Frees the blocks, and gives back the blocks that the thread keeps, so that their slabs
// count as free.
void FreeAll(const std::vector<void*>& blocks)
{
    for (void* block : blocks)
        FreeSmallBlock(block, 64);
    GiveBackCachedSmallBlocks();
}

std::size_t SlabsInUse()
{
    GiveBackCachedSmallBlocks();
    return SmallBlockSlabCount() - SmallBlockKeptSlabCount();
}

// Whether blocks come from slabs: under the address sanitizer they come from the heap.
bool BlocksComeFromSlabs()
{
    void* block = AllocateSmallBlock(64);
    const bool fromSlabs = SmallBlockSlabCount() > 0;
    FreeSmallBlock(block, 64);
    return fromSlabs;
}

// A slab whose blocks are all free again goes back to the system, but for a few kept, and
// never more kept than are in use.
TEST(SmallBlockPool, EmptySlabsGoBack)
{
    if (!BlocksComeFromSlabs())
        GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
    const std::size_t inUseBefore = SlabsInUse();
    const std::vector<void*> blocks = FillSlabs(10);
    const std::size_t during = SmallBlockSlabCount();
    FreeAll(blocks);
    ASSERT_GE(during, 10u);
    EXPECT_EQ(SlabsInUse(), inUseBefore);
    EXPECT_LE(SmallBlockKeptSlabCount(), std::max<std::size_t>(4, inUseBefore));
}

// Blocks freed in an order that mixes their slabs (a drawing's entities after editing) go
// back each to its own slab: given out again, none is given out twice or while still in
// use, and no new slab is taken; once everything is free, the slabs go back.
TEST(SmallBlockPool, BlocksFreedAcrossSlabsInMixedOrderGoBackToTheirOwn)
{
    if (!BlocksComeFromSlabs())
        GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
    const std::size_t inUseBefore = SlabsInUse();
    std::vector<void*> blocks = FillSlabs(3);
    std::mt19937 random(7);
    std::shuffle(blocks.begin(), blocks.end(), random);
    const std::vector<void*> freed(blocks.begin(), blocks.begin() + std::ptrdiff_t(blocks.size() / 2));
    const std::vector<void*> kept(blocks.begin() + std::ptrdiff_t(blocks.size() / 2), blocks.end());
    const std::size_t during = SmallBlockSlabCount();
    FreeAll(freed);

    std::vector<void*> again;
    for (std::size_t i = 0; i < freed.size(); ++i)
        again.push_back(AllocateSmallBlock(64));
    EXPECT_EQ(SmallBlockSlabCount(), during);
    std::set<void*> distinct(kept.begin(), kept.end());
    distinct.insert(again.begin(), again.end());
    EXPECT_EQ(distinct.size(), kept.size() + again.size());

    FreeAll(again);
    FreeAll(kept);
    EXPECT_EQ(SlabsInUse(), inUseBefore);
}

// What is left of a thread's run of never used blocks goes back to its slab when the
// thread gives its blocks back: untouched while nothing was carved after it, else as free
// blocks. Either way no block is given out twice, and every slab is free again at the end.
TEST(SmallBlockPool, TheRestOfARunGoesBackToItsSlab)
{
    if (!BlocksComeFromSlabs())
        GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
    constexpr std::size_t SIZE = 336; // a class that no other test keeps blocks of
    const std::size_t inUseBefore = SlabsInUse();
    for (const bool carvedAfter : {false, true}) {
        SCOPED_TRACE(carvedAfter ? "blocks carved after the run" : "nothing carved after the run");
        std::set<void*> live{AllocateSmallBlock(SIZE)};
        if (carvedAfter) {
            std::thread([&live] {
                for (int i = 0; i < 8; ++i)
                    live.insert(AllocateSmallBlock(SIZE));
            }).join();
        }
        GiveBackCachedSmallBlocks();

        std::set<void*> again;
        for (int i = 0; i < 1000; ++i) {
            void* block = AllocateSmallBlock(SIZE);
            EXPECT_EQ(live.count(block), 0u);
            EXPECT_TRUE(again.insert(block).second);
        }
        for (void* block : again)
            FreeSmallBlock(block, SIZE);
        for (void* block : live)
            FreeSmallBlock(block, SIZE);
        EXPECT_EQ(SlabsInUse(), inUseBefore);
    }
}

// Blocks freed newest first (a job dropped after it was read) go back to their slab's never
// used part: the pool writes nothing into them, and gives them out again in the order it
// first did. A block made before them and still in use keeps their slab from being emptied.
TEST(SmallBlockPool, BlocksFreedNewestFirstGoBackUntouched)
{
    if (!BlocksComeFromSlabs())
        GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
    constexpr std::size_t SIZE = 272; // a class that no other test keeps blocks of
    constexpr std::size_t WORDS = SIZE / sizeof(std::uint64_t);
    void* older = AllocateSmallBlock(SIZE);
    std::vector<void*> blocks;
    for (std::uint64_t i = 0; i < 3000; ++i) {
        auto* words = static_cast<std::uint64_t*>(AllocateSmallBlock(SIZE));
        std::fill_n(words, WORDS, i);
        blocks.push_back(words);
    }
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        FreeSmallBlock(*block, SIZE);
    GiveBackCachedSmallBlocks();

    for (std::uint64_t i = 0; i < blocks.size(); ++i) {
        auto* words = static_cast<std::uint64_t*>(AllocateSmallBlock(SIZE));
        ASSERT_EQ(words, blocks[i]) << i;
        ASSERT_EQ(std::count(words, words + WORDS, i), std::ptrdiff_t(WORDS)) << i;
    }
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        FreeSmallBlock(*block, SIZE);
    FreeSmallBlock(older, SIZE);
    GiveBackCachedSmallBlocks();
}

// While as much is in use, the slabs of blocks freed are kept and serve the next blocks
// without new slabs from the system (a job replaced by one of its size); once everything
// is free they go back as above.
TEST(SmallBlockPool, EmptySlabsServeTheNextBlocksWhileAsMuchIsInUse)
{
    if (!BlocksComeFromSlabs())
        GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
    const std::size_t inUseBefore = SlabsInUse();
    const std::vector<void*> live = FillSlabs(10);
    const std::vector<void*> replaced = FillSlabs(10);
    const std::size_t during = SmallBlockSlabCount();
    FreeAll(replaced);
    EXPECT_GE(SmallBlockKeptSlabCount(), 10u);
    EXPECT_EQ(SmallBlockSlabCount(), during);

    const std::vector<void*> again = FillSlabs(10);
    EXPECT_EQ(SmallBlockSlabCount(), during);
    FreeAll(again);
    FreeAll(live);
    EXPECT_EQ(SlabsInUse(), inUseBefore);
    EXPECT_LE(SmallBlockKeptSlabCount(), std::max<std::size_t>(4, inUseBefore));
}

// A block that its owner marks with its own tag in every word, to find a block given to
// two owners at once.
struct TaggedBlock {
    void* address;
    std::size_t size;
    std::uint64_t tag;

    void Mark() const
    {
        for (std::size_t i = 0; i < size / 8; ++i)
            static_cast<std::uint64_t*>(address)[i] = tag;
    }

    bool IsIntact() const
    {
        for (std::size_t i = 0; i < size / 8; ++i) {
            if (static_cast<const std::uint64_t*>(address)[i] != tag)
                return false;
        }
        return true;
    }
};

// Blocks handed from thread to thread, freed by a thread that did not allocate them.
class Mailbox {
public:
    void Post(const TaggedBlock& block)
    {
        const std::lock_guard lock(m_mutex);
        m_blocks.push_back(block);
    }

    bool Take(TaggedBlock& block)
    {
        const std::lock_guard lock(m_mutex);
        if (m_blocks.empty())
            return false;
        block = m_blocks.back();
        m_blocks.pop_back();
        return true;
    }

private:
    std::mutex m_mutex;
    std::vector<TaggedBlock> m_blocks;
};

// Threads allocating and freeing blocks of several sizes at once, each freeing its own
// blocks and those that others posted: no block is ever given to two owners, and once the
// threads have ended and their last blocks are freed, every slab they took is free again.
TEST(SmallBlockPool, ThreadsAllocatingAndFreeingEachOthersBlocksNeverShareOne)
{
    constexpr int THREADS = 4;
    constexpr int STEPS = 200000;
    const std::size_t inUseBefore = SlabsInUse();
    Mailbox mailbox;
    std::vector<int> damaged(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&mailbox, &damaged, t] {
            constexpr std::size_t SIZES[] = {8, 16, 24, 48, 144, 152, 200, MAX_SMALL_BLOCK};
            std::mt19937 random(unsigned(t + 1));
            std::vector<TaggedBlock> own;
            auto check = [&](const TaggedBlock& block) {
                if (!block.IsIntact())
                    ++damaged[std::size_t(t)];
                FreeSmallBlock(block.address, block.size);
            };
            for (std::uint64_t step = 0; step < STEPS; ++step) {
                const unsigned choice = random() % 8;
                if (choice < 4 || own.empty()) {
                    const std::size_t size = SIZES[random() % std::size(SIZES)];
                    own.push_back({AllocateSmallBlock(size), size, (std::uint64_t(t) << 32) | step});
                    own.back().Mark();
                } else if (choice < 6) {
                    const std::size_t pick = random() % own.size();
                    check(own[pick]);
                    own[pick] = own.back();
                    own.pop_back();
                } else if (choice == 6) {
                    mailbox.Post(own.back());
                    own.pop_back();
                } else if (TaggedBlock posted{}; mailbox.Take(posted)) {
                    check(posted);
                }
            }
            // Some blocks outlive the thread that allocated them.
            for (std::size_t i = 0; i < own.size(); ++i) {
                if (i % 2 == 0)
                    mailbox.Post(own[i]);
                else
                    check(own[i]);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (TaggedBlock posted{}; mailbox.Take(posted);) {
        EXPECT_TRUE(posted.IsIntact());
        FreeSmallBlock(posted.address, posted.size);
    }
    for (int t = 0; t < THREADS; ++t)
        EXPECT_EQ(damaged[std::size_t(t)], 0) << "thread " << t;
    EXPECT_EQ(SlabsInUse(), inUseBefore);
}

// Frees its blocks when the thread ends, after the thread has given back the blocks it
// kept when it was made before the thread's first block.
struct FreedAtThreadEnd {
    std::vector<void*> blocks;

    ~FreedAtThreadEnd()
    {
        for (void* block : blocks)
            FreeSmallBlock(block, 64);
    }
};

// Blocks freed by thread-local destructors that run after the thread has given back its
// kept blocks still go back to their slabs.
TEST(SmallBlockPool, BlocksFreedAtTheEndOfAThreadGoBackToTheSlabs)
{
    if (!BlocksComeFromSlabs())
        GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
    const std::size_t inUseBefore = SlabsInUse();
    std::thread([] {
        static thread_local FreedAtThreadEnd late;
        late.blocks = FillSlabs(2);
    }).join();
    EXPECT_EQ(SlabsInUse(), inUseBefore);
}

// Frees its blocks at the program's exit, after the main thread's thread-local objects
// are gone, and ends the program with code 1 if their slabs are not free again then.
struct FreedAtExit {
    std::vector<void*> blocks;
    std::size_t inUseBefore = 0;

    ~FreedAtExit()
    {
        for (void* block : blocks)
            FreeSmallBlock(block, 64);
        // Counted as they are, without asking the thread to give back what it keeps.
        if (SmallBlockSlabCount() - SmallBlockKeptSlabCount() != inUseBefore)
            std::_Exit(1);
    }
};

TEST(SmallBlockPoolDeathTest, BlocksFreedByStaticDestructorsAtExitGoBackToTheSlabs)
{
    if (!BlocksComeFromSlabs())
        GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static FreedAtExit late;
            late.inUseBefore = SlabsInUse();
            late.blocks = FillSlabs(2);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}
} // namespace
