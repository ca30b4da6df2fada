#include "platform/HeapTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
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
#endif
}

}  // namespace pennrook::platform
