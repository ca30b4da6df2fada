#pragma once

#include <cstddef>

namespace pennrook::platform {

// Keeps the memory the heap frees inside the process for its next allocations, instead of handing
// it back to the system. Call once at the very start of a program, before any other thread runs.
//
// Why: a change to a large document copies the lists it touches (a category renamed on 40,000
// transactions copies about 26 MB of records), and the document it replaces is freed a moment
// later. With the C library's defaults, blocks of that size are mapped afresh for each copy and
// unmapped when freed, and the top of the heap is trimmed back, so every edit takes its memory from
// the system again, one page fault per page. On a virtual machine a fresh page costs tens of
// microseconds, which made such an edit ten to thirty times slower than the copy itself.
//
// The heap also grows in large steps (a thread's heap is made whole at once), so that its memory
// forms ranges that `preferLargePagesForThisThreadsHeap` can ask to be backed by large pages.
//
// The threads share two heaps: the one the GUI thread allocates from and one for all the others. By
// default each thread that allocates while the others are busy gets a heap of its own (up to eight
// per core), and each of them keeps the peak of the jobs that ran on it; the top of a thread's heap
// is not handed back even by `returnFreedHeapMemory`. The program's workers run short jobs (a list
// decoded, a file written, a page's figures made), so at 40,000 transactions those peaks added up to
// about 60 MB of freed memory kept in a handful of heaps. What it costs: the threads that decode the
// document at start take turns at the shared heap, about 30 ms more CPU for a start at 40,000
// transactions (edits, commits and page switches measured no slower).
//
// The price: the process keeps the peak of its heap (about what two or three documents take at
// once) rather than shrinking back between edits. Memory that is freed is still reused by the
// process for anything else. The large steps are address space only: a page costs memory once it
// is touched.
void keepFreedHeapMemory();

// How many heaps `keepFreedHeapMemory` lets the threads of the process allocate from.
inline constexpr int kHeapsForAllThreads = 2;

// Hands the free memory inside every heap back to the system at once, whatever the heap was told
// to keep: for the moment after a large transient peak (a whole document received, read and
// checked beside the one already in memory), which `keepFreedHeapMemory` would otherwise keep
// resident for good. The blocks in use stay where they are; the next allocations that need the
// pages fault them in again, so this is for a still moment after such work, never between edits made
// in a row. The heaps' advice
// for large pages is withdrawn with it (the system would otherwise gather the pages handed back
// into large pages again) and forgotten, so that a later `preferLargePagesForThisThreadsHeap`
// asks again for the mapping it then finds. Safe from any thread.
void returnFreedHeapMemory();

// Asks the system to back the heap that the calling thread allocates from with large pages (2 MiB
// on x86-64) where it can. For a thread about to fill tens of megabytes with fresh records (the
// document read at start-up): each page touched for the first time is a fault, and one large page
// stands for 512 small ones. A fresh process reading the 40,000-transaction cache faulted about
// 13,000 times, which cost more than the decoding itself on a virtual machine.
//
// Only advice: where the system has no large pages to give, or does not offer them, nothing
// changes. Cheap to call again (a heap already advised is remembered), so a thread calls it before
// each large decode. Safe from any thread.
void preferLargePagesForThisThreadsHeap();

// Storage for one large array that lives a short while (the tape of a parsed document): a block of
// at least `kOwnMappingBytes` is a mapping of its own, handed back to the system the moment it is
// freed, and only the pages written are ever resident. From the heap, which `keepFreedHeapMemory`
// tells to keep what is freed, the tape of a reply of several megabytes stayed resident after the
// reply was read, until the store had been still long enough to hand its free memory back; and the
// part reserved from the text's length but never written was resident wherever the heap placed the
// block over pages it had already touched. A mapping is advised for large pages like the heaps of
// the threads that decode (see `preferLargePagesForThisThreadsHeap`). Throws std::bad_alloc when
// there is no memory.
void* allocateTransientBlock(std::size_t bytes);
// Frees a block of `allocateTransientBlock` of the same size.
void freeTransientBlock(void* block, std::size_t bytes) noexcept;
inline constexpr std::size_t kOwnMappingBytes = std::size_t(1) << 20;

// A standard allocator over `allocateTransientBlock`, for a container that grows in few large steps.
template <class T>
struct TransientBlockAllocator {
    using value_type = T;
    TransientBlockAllocator() = default;
    template <class U>
    TransientBlockAllocator(const TransientBlockAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(allocateTransientBlock(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { freeTransientBlock(block, n * sizeof(T)); }
    friend bool operator==(const TransientBlockAllocator&, const TransientBlockAllocator&) { return true; }
};

}  // namespace pennrook::platform
