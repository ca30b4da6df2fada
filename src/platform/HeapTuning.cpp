#include "platform/HeapTuning.h"

#include <QtCore/QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace pennrook::platform {

void keepFreedHeapMemory()
{
#if defined(__GLIBC__)
    // Blocks up to the largest threshold the library accepts (32 MiB on 64-bit systems) come from
    // the heap, where freed ones are reused, rather than from mappings of their own...
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // ...and free memory at the top of a heap is never trimmed back to the system.
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    // Each time a heap grows, it grows by this much more than it needs (a thread's heap is then made
    // at its full size at once). Large pages can only back whole, aligned 2 MiB ranges of one
    // mapping, which a heap grown a page at a time seldom has at the moment it is first touched.
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
    // Two heaps: the GUI thread's and one that every other thread shares.
    mallopt(M_ARENA_MAX, kHeapsForAllThreads);
#endif
}

#if defined(Q_OS_LINUX)
namespace {

// Gathering the pages of a range into large pages at once: newer than the C library's headers here.
#if defined(MADV_COLLAPSE)
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25;
#endif

struct Range {
    quintptr start = 0;
    quintptr end = 0;
};

// The writable mapping that holds `address`, read from the process's own map.
std::optional<Range> mappingHolding(quintptr address)
{
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return std::nullopt;
    std::optional<Range> found;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long start = 0;
        unsigned long end = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%lx-%lx %4s", &start, &end, perms) != 3) continue;
        if (address < start || address >= end) continue;
        if (perms[0] == 'r' && perms[1] == 'w') found = Range{start, end};
        break;
    }
    std::fclose(maps);
    return found;
}

// The heaps advised for large pages so far.
struct Advised {
    std::mutex mutex;
    std::vector<Range> ranges;
};
Advised& advisedHeaps()
{
    static Advised advised;
    return advised;
}

}  // namespace
#endif

void returnFreedHeapMemory()
{
#if defined(Q_OS_LINUX) && defined(MADV_NOHUGEPAGE)
    // The system gathers the small pages of a range advised for large pages back into large ones
    // (filling the holes with zeroed memory), which would take back what is handed back here within
    // seconds: the advice is withdrawn until the next large decode asks for it again.
    {
        Advised& advised = advisedHeaps();
        const std::lock_guard lock(advised.mutex);
        for (const Range& r : advised.ranges) madvise(reinterpret_cast<void*>(r.start), r.end - r.start, MADV_NOHUGEPAGE);
        advised.ranges.clear();
    }
#endif
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void preferLargePagesForThisThreadsHeap()
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    Advised& heaps = advisedHeaps();
    std::mutex& mutex = heaps.mutex;
    std::vector<Range>& advised = heaps.ranges;

    // Where this thread's next small block comes from: its heap.
    void* probe = std::malloc(64);
    const auto address = quintptr(probe);
    std::free(probe);
    if (!address) return;

    const std::lock_guard lock(mutex);
    if (std::any_of(advised.begin(), advised.end(),
                    [&](const Range& r) { return address >= r.start && address < r.end; }))
        return;
    const auto mapping = mappingHolding(address);
    if (!mapping) return;
    // The advice covers whole pages only; a mapping always starts and ends on one.
    if (madvise(reinterpret_cast<void*>(mapping->start), mapping->end - mapping->start, MADV_HUGEPAGE) != 0) return;
    advised.push_back(*mapping);
    // The advice holds for pages touched from now on. The large page around the heap's top has
    // already been touched here and there (the heap's own records, the blocks it gave out so far), so
    // it would stay in small pages, up to 512 faults of them: it is gathered into one large page now.
    constexpr quintptr largePage = 2 * 1024 * 1024;
    const quintptr around = address & ~(largePage - 1);
    if (around >= mapping->start && around + largePage <= mapping->end)
        madvise(reinterpret_cast<void*>(around), largePage, kCollapse);
#endif
}

void* allocateTransientBlock(std::size_t bytes)
{
#if defined(Q_OS_LINUX)
    if (bytes >= kOwnMappingBytes) {
        void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
        madvise(block, bytes, MADV_HUGEPAGE);
#endif
        return block;
    }
#endif
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) throw std::bad_alloc();
    return block;
}

void freeTransientBlock(void* block, std::size_t bytes) noexcept
{
    if (!block) return;
#if defined(Q_OS_LINUX)
    if (bytes >= kOwnMappingBytes) {
        munmap(block, bytes);
        return;
    }
#endif
    std::free(block);
}

}  // namespace pennrook::platform
