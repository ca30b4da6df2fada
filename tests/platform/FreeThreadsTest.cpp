#include "platform/FreeThreads.h"
#include "support/PoolThreadsTaken.h"

#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace freeThreadsTest {

using namespace pennrook;

// Work shared by claiming pieces from a counter: every piece is done once, by the caller or a
// free thread of the pool, whether the pool has every thread free, one or none, and however many
// helpers are asked for; the call returns only once every piece is done.
TEST(FreeThreads, EveryPieceIsDoneOnceWhateverThePoolHasFree)
{
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    for (const int taken : {0, 2, 3})
        for (const int helpers : {0, 1, 2, 5}) {
            SCOPED_TRACE(std::to_string(taken) + " threads taken, " + std::to_string(helpers) + " helpers");
            const testsupport::PoolThreadsTaken busy(pool, taken);
            constexpr int kPieces = 200;
            std::vector<std::atomic<int>> done(kPieces);
            std::atomic<int> next{0};
            std::mutex threadsLock;
            QSet<QThread*> threads;
            platform::workOnFreeThreads(pool, helpers, [&] {
                {
                    const std::lock_guard lock(threadsLock);
                    threads.insert(QThread::currentThread());
                }
                for (int i = next++; i < kPieces; i = next++) {
                    QThread::usleep(50);  // long enough that a started helper finds pieces left
                    ++done[size_t(i)];
                }
            });
            for (int i = 0; i < kPieces; ++i) EXPECT_EQ(done[size_t(i)].load(), 1) << i;
            EXPECT_TRUE(threads.contains(QThread::currentThread()));
            EXPECT_LE(threads.size(), 1 + std::min(helpers, 3 - taken));
        }
}

// A piece that throws, on the caller or on a helper, is thrown again by the call, and only once the
// others have returned: nothing still runs on the work's state afterwards.
TEST(FreeThreads, AFaultIsThrownAgainOnceEveryThreadHasReturned)
{
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    for (const bool onCaller : {true, false}) {
        SCOPED_TRACE(onCaller ? "thrown on the caller" : "thrown on a helper");
        const QThread* caller = QThread::currentThread();
        std::atomic<int> running{0};
        std::atomic<int> calls{0};
        std::atomic<bool> thrown{false};
        const auto work = [&] {
            ++running;
            ++calls;
            QThread::msleep(20);
            const bool here = (QThread::currentThread() == caller) == onCaller;
            --running;
            if (here && !thrown.exchange(true)) throw std::runtime_error("piece failed");
        };
        EXPECT_THROW(platform::workOnFreeThreads(pool, 2, work), std::runtime_error);
        EXPECT_EQ(running.load(), 0);
        EXPECT_EQ(calls.load(), 3);
        pool.waitForDone();
    }
}

}  // namespace freeThreadsTest
