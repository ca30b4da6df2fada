#pragma once

#include <QtCore/QThreadPool>

#include <functional>
#include <span>

namespace pennrook::platform {

// How many cores this process may run on: the machine's, or fewer when it is held to some of them.
unsigned coresAllowed();

// Runs `work` on the calling thread and, beside it, on up to `helpers` threads of `pool` that are
// free at the call. `work` takes its pieces itself (through a counter they share), so the caller
// takes whatever no helper has begun and a pool with no free thread leaves everything to the
// caller. Once the caller's `work` has returned, the call waits only for the helpers that had begun
// by then; one that begins later does nothing (a thread the pool handed the work to may wait long
// for a core on a busy machine, and there is nothing left for it). Nothing waits in an event loop.
// The first exception any of them threw is thrown again here once every helper that began has
// returned: none runs on into the caller's state after the call.
void workOnFreeThreads(QThreadPool& pool, int helpers, const std::function<void()>& work);

// Runs each of `parts` once, on the calling thread and on free threads of `pool` (no more threads in
// all than parts, or than the cores this process may run on), and returns once all have returned.
// Each thread takes the next part not yet begun, in the order given, until none is left: give the
// longest first, so that no thread is left with a long one when the others are done. The first
// exception a part threw is thrown again here once every part begun has returned.
void runParts(QThreadPool& pool, std::span<const std::function<void()>> parts);

}  // namespace pennrook::platform
