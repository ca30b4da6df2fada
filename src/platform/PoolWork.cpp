#include "platform/PoolWork.h"

#include <vector>

namespace pennrook::platform {

namespace {

// The pools made since the application object was; they end with it, all from the GUI thread.
// Never destroyed, so that a pool that is itself a static can still leave it at the program's end.
std::vector<AppLifetimePool*>& livePools()
{
    static auto* pools = new std::vector<AppLifetimePool*>;
    return *pools;
}

void endLivePools()
{
    for (AppLifetimePool* pool : std::exchange(livePools(), {})) pool->end();
}

}  // namespace

QThreadPool& AppLifetimePool::get()
{
    if (!m_pool) {
        m_pool = new QThreadPool;
        m_pool->setMaxThreadCount(m_maxThreads);
        if (livePools().empty()) qAddPostRoutine(endLivePools);
        livePools().push_back(this);
    }
    return *m_pool;
}

AppLifetimePool::~AppLifetimePool() { end(); }

void AppLifetimePool::end()
{
    std::erase(livePools(), this);
    QThreadPool* ending = std::exchange(m_pool, nullptr);
    if (!ending) return;
    if (m_atExit == AtExit::dropWaiting) ending->clear();
    ending->waitForDone();
    delete ending;
}

}  // namespace pennrook::platform
