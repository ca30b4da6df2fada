#pragma once

#include <QtCore/QThreadPool>

#include <functional>

namespace pennrook::platform {

// How many cores this process may run on: the machine's, or fewer when it is held to some of them.
unsigned coresAllowed();

// Runs `work` on the calling thread and, beside it, on up to `helpers` threads of `pool` that are
// free at the call, and returns once every one of them has returned. `work` takes its pieces itself
// (through a counter they share), so a thread that starts late finds nothing left and a pool with
// no free thread leaves everything to the caller: nothing waits for a thread, and nothing waits in
// an event loop (the caller waits on a latch). The first exception any of them threw is thrown
// again here once all have returned.
void workOnFreeThreads(QThreadPool& pool, int helpers, const std::function<void()>& work);

}  // namespace pennrook::platform
