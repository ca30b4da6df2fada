#include "platform/HeapTuning.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace pennrook::platform {
namespace {

// The flags of the mapping that holds `address`, as the system reports them ("rd wr mr mw me ac hg").
QString mappingFlagsAt(const void* address)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return {};
    const auto at = quintptr(address);
    bool inside = false;
    // Files under /proc report no size: read them to the end rather than asking where the end is.
    const QByteArray all = smaps.readAll();
    for (const QByteArray& rawLine : all.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            bool okStart = false;
            bool okEnd = false;
            const quintptr start = line.left(dash).toULongLong(&okStart, 16);
            const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
            if (okStart && okEnd) {
                inside = at >= start && at < end;
                continue;
            }
        }
        if (inside && line.startsWith("VmFlags:")) return QString::fromLatin1(line.mid(8)).trimmed();
    }
    return {};
}

bool systemOffersLargePagesOnAdvice()
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!setting.open(QIODevice::ReadOnly)) return false;
    const QByteArray value = setting.readAll();
    return value.contains("[madvise]") || value.contains("[always]");
}

TEST(HeapTuning, AThreadsHeapIsAdvisedForLargePagesAndStillServesAllocations)
{
    if (!systemOffersLargePagesOnAdvice()) GTEST_SKIP() << "this system gives no large pages on advice";
    QString flags;
    bool allocationsWork = false;
    // A thread of its own, so that its heap is not the one other tests have been using.
    std::thread worker([&] {
        preferLargePagesForThisThreadsHeap();
        preferLargePagesForThisThreadsHeap();  // again: remembered, nothing more to do
        void* block = std::malloc(256);
        flags = mappingFlagsAt(block);
        auto* bytes = static_cast<unsigned char*>(std::malloc(3 * 1024 * 1024));
        if (bytes) {
            for (int i = 0; i < 3 * 1024 * 1024; i += 4096) bytes[i] = static_cast<unsigned char>(i);
            allocationsWork = bytes[4096] == static_cast<unsigned char>(4096);
        }
        std::free(bytes);
        std::free(block);
    });
    worker.join();
    EXPECT_TRUE(flags.split(u' ').contains(QStringLiteral("hg"))) << qPrintable(flags);
    EXPECT_TRUE(allocationsWork);
}

// Memory handed back must stay handed back: the system would gather a range advised for large
// pages into large pages again, so the advice goes with the return.
TEST(HeapTuning, ReturningFreedMemoryWithdrawsTheLargePageAdvice)
{
    if (!systemOffersLargePagesOnAdvice()) GTEST_SKIP() << "this system gives no large pages on advice";
    QStringList advised, returned;
    std::thread worker([&] {
        void* block = std::malloc(256);
        preferLargePagesForThisThreadsHeap();
        advised = mappingFlagsAt(block).split(u' ');
        returnFreedHeapMemory();
        returned = mappingFlagsAt(block).split(u' ');
        std::free(block);
    });
    worker.join();
    EXPECT_TRUE(advised.contains(QStringLiteral("hg"))) << qPrintable(advised.join(u' '));
    EXPECT_FALSE(returned.contains(QStringLiteral("hg"))) << qPrintable(returned.join(u' '));
    EXPECT_TRUE(returned.contains(QStringLiteral("nh"))) << qPrintable(returned.join(u' '));
}

// The share of the pages of [begin, end) that are in memory, as the system reports it.
double residentShare(quintptr begin, quintptr end)
{
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    begin &= ~(page - 1);
    end = (end + page - 1) & ~(page - 1);
    std::vector<unsigned char> pages((end - begin) / page);
    if (pages.empty() || mincore(reinterpret_cast<void*>(begin), end - begin, pages.data()) != 0) return -1;
    qsizetype resident = 0;
    for (const unsigned char p : pages) resident += p & 1;
    return double(resident) / double(pages.size());
}

TEST(HeapTuning, FreedMemoryInsideAHeapGoesBackToTheSystemWhenAsked)
{
    // As the program runs: the heap keeps what it frees...
    keepFreedHeapMemory();
    double beforeReturn = -1;
    double afterReturn = -1;
    std::thread worker([&] {
        // ...so blocks freed in the middle of a heap (the highest one still in use after them) stay
        // resident.
        constexpr int kBlocks = 256;
        constexpr std::size_t kBlockBytes = 64 * 1024;
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < kBlocks; ++i) {
            auto* block = static_cast<unsigned char*>(std::malloc(kBlockBytes));
            ASSERT_NE(block, nullptr);
            for (std::size_t at = 0; at < kBlockBytes; at += 4096) block[at] = 1;
            blocks.push_back(block);
        }
        std::sort(blocks.begin(), blocks.end());
        unsigned char* const kept = blocks.back();
        blocks.pop_back();
        const auto begin = quintptr(blocks.front()) + 4096;
        const auto end = quintptr(blocks.back()) + kBlockBytes - 4096;
        for (unsigned char* block : blocks) std::free(block);
        beforeReturn = residentShare(begin, end);
        returnFreedHeapMemory();
        afterReturn = residentShare(begin, end);
        std::free(kept);
    });
    worker.join();
    EXPECT_GT(beforeReturn, 0.75);
    EXPECT_GE(afterReturn, 0);
    EXPECT_LT(afterReturn, 0.25);
}


// A large short-lived array (a parsed document's tape) keeps its values as it grows from heap
// blocks into mappings of its own, and its block is no longer the process's once freed, though the
// heap keeps everything else it frees.
TEST(HeapTuning, ATransientArrayKeepsItsValuesAsItGrowsAndGivesItsBlockBackAtOnce)
{
    keepFreedHeapMemory();
    std::vector<quint64, TransientBlockAllocator<quint64>> values;
    constexpr quint64 kValues = quint64(1) << 20;  // 8 MiB, past several steps across the bound
    for (quint64 i = 0; i < kValues; ++i) values.push_back(i * 7 + 1);
    bool kept = true;
    for (quint64 i = 0; i < kValues; ++i) kept = kept && values[i] == i * 7 + 1;
    EXPECT_TRUE(kept);
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto first = quintptr(values.data());
    const auto last = first + values.capacity() * sizeof(quint64) - page;
    EXPECT_GT(residentShare(first, first + page), 0);
    decltype(values)().swap(values);
    // Neither its first page nor its last is mapped any more (mincore refuses an address outside
    // the process's mappings).
    EXPECT_EQ(residentShare(first, first + page), -1);
    EXPECT_EQ(residentShare(last, last + page), -1);
}

// Which heap a block came from: the program's first heap lies below the break, every other heap is
// a mapping of its own aligned to the largest size such a heap has (64 MiB on 64-bit systems).
quintptr heapOf(const void* block, quintptr programBreak)
{
    constexpr quintptr kThreadHeapSize = quintptr(64) << 20;
    const auto at = quintptr(block);
    return at < programBreak ? 0 : (at & ~(kThreadHeapSize - 1)) | 1;
}

// The number of heaps that `threads` threads, all alive at once, take their first blocks from.
int heapsOfBusyThreads(int threads)
{
    std::mutex mutex;
    std::condition_variable allAllocated;
    std::vector<void*> blocks;
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            void* block = std::malloc(1024);
            std::unique_lock lock(mutex);
            blocks.push_back(block);
            allAllocated.notify_all();
            // Each holds on to its heap until every one has allocated.
            allAllocated.wait(lock, [&] { return int(blocks.size()) == threads; });
        });
    }
    for (std::thread& worker : workers) worker.join();
    const auto programBreak = quintptr(sbrk(0));
    std::set<quintptr> heaps;
    for (void* block : blocks) heaps.insert(heapOf(block, programBreak));
    for (void* block : blocks) std::free(block);
    return int(heaps.size());
}

TEST(HeapTuning, BusyThreadsShareTheTunedNumberOfHeaps)
{
    // In a process of its own: the heaps other tests' threads made would stay.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto tunedThenBusy = [] {
        keepFreedHeapMemory();
        const int heaps = heapsOfBusyThreads(8);
        std::fprintf(stderr, "heaps=%d\n", heaps);
        std::_Exit(heaps >= 1 && heaps <= kHeapsForAllThreads ? 0 : 1);
    };
    EXPECT_EXIT(tunedThenBusy(), ::testing::ExitedWithCode(0), "");
    // Untuned, every busy thread takes a heap of its own: what the tuning is there to bound.
    const auto busy = [] {
        const int heaps = heapsOfBusyThreads(8);
        std::fprintf(stderr, "heaps=%d\n", heaps);
        std::_Exit(heaps > kHeapsForAllThreads ? 0 : 1);
    };
    EXPECT_EXIT(busy(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pennrook::platform
