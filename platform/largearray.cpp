#include "platform/largearray.h"

#include "platform/addresssanitizer.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace {

constexpr std::uintptr_t HUGE_PAGE = HUGE_PAGE_SIZE;

// Gives the advice for the whole huge pages within the range.
void AdviseWholeHugePages(void* data, std::size_t size, int advice)
{
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const std::uintptr_t end = (start + size) & ~(HUGE_PAGE - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, advice);
}

std::size_t WholeHugePages(std::size_t size) { return (size + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1); }

#ifndef KESTROVA_UNDER_ASAN
// The memory of large arrays given back while reuse is on, each mapping with its size.
class KeptMappings {
public:
    void BeginReuse()
    {
        const std::lock_guard lock(m_mutex);
        ++m_reusers;
    }

    void EndReuse()
    {
        std::vector<Mapping> released;
        {
            const std::lock_guard lock(m_mutex);
            if (--m_reusers > 0)
                return;
            std::swap(released, m_kept);
            m_keptBytes = 0;
        }
        Unmap(released);
    }

    // Memory of that size (whole huge pages) from the smallest kept mapping that is as
    // large, whose rest stays kept; null when none is that large. Then the mappings kept
    // go back to the system before new memory is mapped: memory kept and in use never
    // adds up to more than was in use when memory was last mapped.
    void* Take(std::size_t size)
    {
        std::vector<Mapping> released;
        {
            const std::lock_guard lock(m_mutex);
            auto best = m_kept.end();
            for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
                if (it->size >= size && (best == m_kept.end() || it->size < best->size))
                    best = it;
            }
            if (best != m_kept.end()) {
                void* data = best->data;
                m_keptBytes -= size;
                if (best->size > size)
                    *best = {static_cast<char*>(data) + size, best->size - size};
                else
                    m_kept.erase(best);
                return data;
            }
            std::swap(released, m_kept);
            m_keptBytes = 0;
        }
        Unmap(released);
        return nullptr;
    }

    // Keeps the mapping while reuse is on; false when it is not kept.
    bool Keep(void* data, std::size_t size) noexcept
    {
        const std::lock_guard lock(m_mutex);
        if (m_reusers == 0)
            return false;
        try {
            m_kept.push_back({data, size});
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_keptBytes += size;
        return true;
    }

    std::size_t KeptBytes()
    {
        const std::lock_guard lock(m_mutex);
        return m_keptBytes;
    }

private:
    struct Mapping {
        void* data;
        std::size_t size;
    };

    static void Unmap(const std::vector<Mapping>& mappings)
    {
        for (const Mapping& mapping : mappings)
            munmap(mapping.data, mapping.size);
    }

    std::mutex m_mutex;
    int m_reusers = 0;
    std::vector<Mapping> m_kept;
    std::size_t m_keptBytes = 0;
};

// Never destroyed: arrays freed by other static destructors still find it.
KeptMappings& TheKeptMappings()
{
    static KeptMappings* kept = new KeptMappings;
    return *kept;
}
#endif

} // namespace

void AdviseHugePages(void* data, std::size_t size) { AdviseWholeHugePages(data, size, MADV_HUGEPAGE); }

void ReleaseHugePages(void* data, std::size_t size) { AdviseWholeHugePages(data, size, MADV_DONTNEED); }

void* MapHugePageAligned(std::size_t size, bool adviseHugePages)
{
    // Twice the size is mapped, and the parts before and after the aligned memory go back.
    const std::size_t rounded = WholeHugePages(size);
    void* mapped = mmap(nullptr, rounded + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    const std::uintptr_t end = start + rounded + HUGE_PAGE;
    if (end > aligned + rounded)
        munmap(reinterpret_cast<void*>(aligned + rounded), end - aligned - rounded);
    auto* data = reinterpret_cast<void*>(aligned);
    if (adviseHugePages)
        madvise(data, rounded, MADV_HUGEPAGE);
    return data;
}

#ifdef KESTROVA_UNDER_ASAN

void* AllocateLargeArray(std::size_t bytes) { return ::operator new(bytes); }
void FreeLargeArray(void* data, std::size_t) noexcept { ::operator delete(data); }
CLargeArrayReuse::CLargeArrayReuse() = default;
CLargeArrayReuse::~CLargeArrayReuse() = default;
std::size_t KeptLargeArrayBytes() { return 0; }

#else

void* AllocateLargeArray(std::size_t bytes)
{
    const std::size_t size = WholeHugePages(bytes);
    if (void* kept = TheKeptMappings().Take(size))
        return kept;
    return MapHugePageAligned(size, true);
}

void FreeLargeArray(void* data, std::size_t bytes) noexcept
{
    if (data == nullptr)
        return;
    const std::size_t size = WholeHugePages(bytes);
    if (!TheKeptMappings().Keep(data, size))
        munmap(data, size);
}

CLargeArrayReuse::CLargeArrayReuse() { TheKeptMappings().BeginReuse(); }

CLargeArrayReuse::~CLargeArrayReuse() { TheKeptMappings().EndReuse(); }

std::size_t KeptLargeArrayBytes() { return TheKeptMappings().KeptBytes(); }

#endif
