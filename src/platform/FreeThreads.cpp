#include "platform/FreeThreads.h"

#include <algorithm>
#include <atomic>
#include <exception>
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

namespace {

// The door between the caller and the helpers it handed to the pool. A helper goes in when it
// begins and out when it is done; once the caller has done its own share it shuts the door and
// waits only for the helpers inside. A helper that begins later (a thread of a busy machine may
// take a long while to get a core) finds the door shut and returns at once: it touches nothing of
// the caller's, which may be gone by then. The door itself is shared, so it outlives the caller.
class HelperDoor {
public:
    bool goIn()
    {
        int state = m_state.load(std::memory_order_relaxed);
        do {
            if (state & kShut) return false;
        } while (!m_state.compare_exchange_weak(state, state + 1, std::memory_order_acquire, std::memory_order_relaxed));
        return true;
    }
    void goOut()
    {
        if (m_state.fetch_sub(1, std::memory_order_release) - 1 == kShut) m_state.notify_all();
    }
    void shutAndWait()
    {
        int state = m_state.fetch_or(kShut, std::memory_order_acquire) | kShut;
        while (state != kShut) {
            m_state.wait(state, std::memory_order_acquire);
            state = m_state.load(std::memory_order_acquire);
        }
    }

private:
    static constexpr int kShut = 1 << 30;
    std::atomic<int> m_state{0};  // kShut once shut, plus the helpers inside
};

}  // namespace

void workOnFreeThreads(QThreadPool& pool, int helpers, const std::function<void()>& work)
{
    const auto door = std::make_shared<HelperDoor>();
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
    for (int k = 0; k < helpers; ++k)
        if (!pool.tryStart([&run, door] {
                if (!door->goIn()) return;
                run();
                door->goOut();
            }))
            break;  // no thread free now
    run();
    door->shutAndWait();
    if (fault) std::rethrow_exception(fault);
}

void runParts(QThreadPool& pool, std::span<const std::function<void()>> parts)
{
    std::atomic<size_t> next{0};
    const auto takeParts = [&] {
        for (size_t k = next.fetch_add(1, std::memory_order_relaxed); k < parts.size();
             k = next.fetch_add(1, std::memory_order_relaxed))
            parts[k]();
    };
    const size_t helpers = parts.empty() ? 0 : std::min(parts.size(), size_t(coresAllowed())) - 1;
    if (helpers == 0) return takeParts();
    workOnFreeThreads(pool, int(helpers), takeParts);
}

}  // namespace pennrook::platform
