#pragma once

#include <QtCore/QSemaphore>
#include <QtCore/QThreadPool>

namespace testsupport {

// While it lives, `count` threads of `pool` are taken by other work (each waits until the end), as
// on a machine whose pool is busy; the constructor returns once every one of them has started.
class PoolThreadsTaken {
public:
    PoolThreadsTaken(QThreadPool& pool, int count)
        : m_pool(pool)
        , m_count(count)
    {
        for (int k = 0; k < m_count; ++k)
            m_pool.start([this] {
                m_holding.release();
                m_hold.acquire();
            });
        m_holding.acquire(m_count);
    }
    ~PoolThreadsTaken()
    {
        m_hold.release(m_count);
        m_pool.waitForDone();
    }
    PoolThreadsTaken(const PoolThreadsTaken&) = delete;
    PoolThreadsTaken& operator=(const PoolThreadsTaken&) = delete;

private:
    QThreadPool& m_pool;
    const int m_count;
    QSemaphore m_hold;
    QSemaphore m_holding;
};

}  // namespace testsupport
