#include "platform/smallblockpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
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

void FreeAll(const std::vector<void*>& blocks)
{
    for (void* block : blocks)
        FreeSmallBlock(block, 64);
}

std::size_t SlabsInUse() { return SmallBlockSlabCount() - SmallBlockKeptSlabCount(); }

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
} // namespace
