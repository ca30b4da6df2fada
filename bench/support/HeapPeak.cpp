/*
 * Replaces the program's allocation functions with ones that forward to glibc and report blocks to
 * added and removed. While HeapPeak has counting on, these keep a running balance and its highest
 * value, in atomics because threads share them.
 */
#include "HeapPeak.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

// glibc lets a program replace malloc by defining it; the replacements forward to glibc's own
// allocator and, while a measurement runs, count the usable size of each block.
extern "C" {
void* __libc_malloc(size_t size);
void __libc_free(void* ptr);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* ptr, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<bool> counting{false};
// Signed, because freeing a block from before the start counts down: losing 100 bytes gives -100,
// and a new block of 300 then brings it to 200.
std::atomic<std::int64_t> current{0};
std::atomic<std::int64_t> peak{0};

void added(void* p)
{
    if (!p || !counting.load(std::memory_order_relaxed)) return;
    const std::int64_t now = current.fetch_add(std::int64_t(malloc_usable_size(p)), std::memory_order_relaxed) +
                             std::int64_t(malloc_usable_size(p));
    std::int64_t seen = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads `seen`, so the loop ends once this value is stored or another
    // thread has stored one at least as high.
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

void removed(void* p)
{
    if (!p || !counting.load(std::memory_order_relaxed)) return;
    current.fetch_sub(std::int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(size_t size)
{
    void* p = __libc_malloc(size);
    added(p);
    return p;
}

void free(void* ptr)
{
    // Comes first, since the usable size cannot be read once the block is freed.
    removed(ptr);
    __libc_free(ptr);
}

void* calloc(size_t count, size_t size)
{
    void* p = __libc_calloc(count, size);
    added(p);
    return p;
}

void* realloc(void* ptr, size_t size)
{
    removed(ptr);
    void* p = __libc_realloc(ptr, size);
    // With size 0 glibc frees the old block and returns null, so only a failed request for a
    // non-zero size counts it back in.
    if (p)
        added(p);
    else if (ptr && size)
        added(ptr);  // the old block stays
    return p;
}

void* memalign(size_t alignment, size_t size)
{
    void* p = __libc_memalign(alignment, size);
    added(p);
    return p;
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** out, size_t alignment, size_t size)
{
    void* p = memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"

namespace pennrook::bench {

void HeapPeak::start()
{
    current.store(0);
    peak.store(0);
    counting.store(true);
}

std::size_t HeapPeak::stop()
{
    counting.store(false);
    return std::size_t(std::max<std::int64_t>(peak.load(), 0));
}

}  // namespace pennrook::bench
