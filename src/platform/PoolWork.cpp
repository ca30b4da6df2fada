#include "platform/PoolWork.h"

namespace pennrook::platform {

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
    ending->waitForDone();
    delete ending;
}

}  // namespace pennrook::platform
