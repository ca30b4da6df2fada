#pragma once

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
// The price: the process keeps the peak of its heap (about what two or three documents take at
// once) rather than shrinking back between edits. Memory that is freed is still reused by the
// process for anything else.
void keepFreedHeapMemory();

}  // namespace pennrook::platform
