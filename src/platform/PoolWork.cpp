#include "platform/PoolWork.h"

namespace pennrook::platform {

namespace {
// How long the work running in a pool whose waiting work is dropped may take to end at the exit.
constexpr int kRunningWorkGraceMs = 150;
}  // namespace

QThreadPool& AppLifetimePool::get()
{
    if (!m_pool) {
        m_pool = new QThreadPool;
        m_pool->setMaxThreadCount(m_maxThreads);
        joinApplicationEnd();
    }
    return *m_pool;
}

AppLifetimePool::~AppLifetimePool() { end(); }

void AppLifetimePool::end()
{
    leaveApplicationEnd();
    QThreadPool* ending = std::exchange(m_pool, nullptr);
    if (!ending) return;
    if (m_atExit == AtExit::dropWaiting) ending->clear();
    // At the program's exit, what runs here was only worth something while the window showed it:
    // it gets a moment to end, else it is left to run into the end of the process, which then comes
    // at once. The pool stays with its threads.
    if (m_atExit == AtExit::dropWaiting && endingForExit()) {
        if (!ending->waitForDone(kRunningWorkGraceMs)) {
            noteWorkLeftRunning();
            return;
        }
    } else {
        ending->waitForDone();
    }
    delete ending;
}

}  // namespace pennrook::platform
