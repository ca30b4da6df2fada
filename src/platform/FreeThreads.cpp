#include "platform/FreeThreads.h"

#include <algorithm>
#include <exception>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>

#if defined(Q_OS_LINUX)
#include <sched.h>
#endif

namespace pennrook::platform {

unsigned coresAllowed()
{
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
#if defined(Q_OS_LINUX)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        cores = std::min(cores, unsigned(CPU_COUNT(&allowed)));
#endif
    return cores;
}

void workOnFreeThreads(QThreadPool& pool, int helpers, const std::function<void()>& work)
{
    helpers = std::max(helpers, 0);
    // Shared with the helpers: a helper's count-down may still be waking the caller when the caller
    // has seen it and returned.
    const auto done = std::make_shared<std::latch>(helpers);
    std::mutex faultLock;
    std::exception_ptr fault;
    const auto run = [&] {
        try {
            work();
        } catch (...) {
            const std::lock_guard lock(faultLock);
            if (!fault) fault = std::current_exception();
        }
    };
    for (int k = 0; k < helpers; ++k) {
        if (pool.tryStart([&run, done] {
                run();
                done->count_down();
            }))
            continue;
        done->count_down(helpers - k);  // no thread free now: the ones not started are not waited for
        break;
    }
    run();
    done->wait();
    if (fault) std::rethrow_exception(fault);
}

}  // namespace pennrook::platform
