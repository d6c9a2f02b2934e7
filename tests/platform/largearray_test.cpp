#include "platform/largearray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t MIB = std::size_t(1) << 20;

// Whether large arrays dropped are kept while reuse is on: under the address sanitizer
// they come from the heap and are never kept.
bool ArraysAreKept()
{
    const CLargeArrayReuse reuse;
    FreeLargeArray(AllocateLargeArray(2 * MIB), 2 * MIB);
    return KeptLargeArrayBytes() > 0;
}

bool Within(const void* inner, std::size_t innerSize, const void* outer, std::size_t outerSize)
{
    const auto* in = static_cast<const char*>(inner);
    const auto* out = static_cast<const char*>(outer);
    return in >= out && in + innerSize <= out + outerSize;
}

// Large arrays lie at multiples of the huge page size, whether new or reused, and an
// array dropped during a reuse serves the next ones that fit, side by side: the rest of
// a kept mapping stays kept for the next.
TEST(LargeArray, DroppedArraysServeTheNextOnesSideBySide)
{
    if (!ArraysAreKept())
        GTEST_SKIP() << "large arrays come from the heap under the address sanitizer";
    const CLargeArrayReuse reuse;
    void* first = AllocateLargeArray(6 * MIB);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % HUGE_PAGE_SIZE, 0u);
    std::memset(first, 0x5A, 6 * MIB);
    FreeLargeArray(first, 6 * MIB);
    EXPECT_EQ(KeptLargeArrayBytes(), 6 * MIB);

    // 3 MiB take two huge pages, and the smallest array one, the last.
    void* second = AllocateLargeArray(3 * MIB);
    EXPECT_EQ(KeptLargeArrayBytes(), 2 * MIB);
    void* third = AllocateLargeArray(LARGE_ARRAY_MIN_BYTES);
    EXPECT_EQ(KeptLargeArrayBytes(), 0u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(third) % HUGE_PAGE_SIZE, 0u);
    EXPECT_TRUE(Within(second, 4 * MIB, first, 6 * MIB));
    EXPECT_TRUE(Within(third, 2 * MIB, first, 6 * MIB));
    EXPECT_FALSE(Within(third, 2 * MIB, second, 4 * MIB));
    FreeLargeArray(second, 3 * MIB);
    FreeLargeArray(third, LARGE_ARRAY_MIN_BYTES);
    EXPECT_EQ(KeptLargeArrayBytes(), 6 * MIB);
}

// A vector made on reused memory holds what it was made with, not what the array before
// it left there.
TEST(LargeArray, VectorsOnReusedMemoryHoldTheirOwnValues)
{
    const std::size_t count = 3 * MIB / sizeof(std::uint32_t);
    const CLargeArrayReuse reuse;
    const std::uint32_t* dropped = nullptr;
    {
        const LargeVector<std::uint32_t> before(count, 0xDEADBEEFu);
        dropped = before.data();
    }
    const LargeVector<std::uint32_t> zeros(count);
    if (ArraysAreKept()) {
        EXPECT_EQ(zeros.data(), dropped);
    }
    EXPECT_TRUE(std::all_of(zeros.begin(), zeros.end(), [](std::uint32_t v) { return v == 0; }));
    LargeVector<std::uint32_t> grown;
    grown.resize(count / 2, 7u);
    grown.resize(count, 0u);
    EXPECT_EQ(std::count(grown.begin(), grown.end(), 7u), std::ptrdiff_t(count / 2));
    EXPECT_EQ(std::count(grown.begin(), grown.end(), 0u), std::ptrdiff_t(count - count / 2));
}

// The memory kept goes back to the system when a new array fits none of it, so that
// memory kept and in use never exceed what was in use before, and when the last reuse
// ends; without reuse nothing is kept.
TEST(LargeArray, KeptMemoryGoesBackWhenNothingFitsAndWhenTheReuseEnds)
{
    if (!ArraysAreKept())
        GTEST_SKIP() << "large arrays come from the heap under the address sanitizer";
    FreeLargeArray(AllocateLargeArray(2 * MIB), 2 * MIB);
    EXPECT_EQ(KeptLargeArrayBytes(), 0u);
    {
        const CLargeArrayReuse outer;
        {
            const CLargeArrayReuse inner;
            FreeLargeArray(AllocateLargeArray(2 * MIB), 2 * MIB);
            FreeLargeArray(AllocateLargeArray(2 * MIB), 2 * MIB);
            EXPECT_EQ(KeptLargeArrayBytes(), 2 * MIB);
            void* larger = AllocateLargeArray(4 * MIB);
            EXPECT_EQ(KeptLargeArrayBytes(), 0u);
            FreeLargeArray(larger, 4 * MIB);
        }
        EXPECT_EQ(KeptLargeArrayBytes(), 4 * MIB);
    }
    EXPECT_EQ(KeptLargeArrayBytes(), 0u);
}

} // namespace
