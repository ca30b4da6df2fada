#include "platform/FreeThreads.h"
#include "support/PoolThreadsTaken.h"

#include <QtCore/QSemaphore>
#include <QtCore/QSet>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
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

// Helpers handed work that is over before they begin (each piece takes no time, so the caller
// often takes them all first) do nothing once the call has returned: the work, kept alive here past
// each call, is never entered after its call returned, and every piece is done once.
TEST(FreeThreads, AHelperThatBeginsLateDoesNothingAfterTheCall)
{
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    constexpr int kRounds = 300;
    constexpr int kPieces = 3;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> returned{false};
    std::atomic<int> enteredAfterReturn{0};
    const std::function<void()> work = [&] {
        if (returned) ++enteredAfterReturn;
        for (int i = next++; i < kPieces; i = next++) ++done;
    };
    for (int round = 0; round < kRounds; ++round) {
        next = 0;
        done = 0;
        returned = false;
        platform::workOnFreeThreads(pool, 2, work);
        returned = true;
        ASSERT_EQ(done.load(), kPieces) << round;
    }
    pool.waitForDone();
    EXPECT_EQ(enteredAfterReturn.load(), 0);
}

// Each part runs once and the call returns with them all done, whether the pool has threads free
// or none; a part a helper is held in does not hold the caller, which takes every part not begun.
TEST(FreeThreads, PartsNotBegunAreTakenByTheCaller)
{
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    for (const int taken : {0, 1}) {
        SCOPED_TRACE(taken ? "no thread free" : "one thread free");
        const testsupport::PoolThreadsTaken busy(pool, taken);
        constexpr int kParts = 5;
        const QThread* caller = QThread::currentThread();
        std::vector<std::atomic<int>> runs(kParts);
        std::atomic<int> onCaller{0};
        QSemaphore callerDone;
        std::vector<std::function<void()>> parts;
        for (int k = 0; k < kParts; ++k)
            parts.push_back([&, k] {
                ++runs[size_t(k)];
                if (QThread::currentThread() != caller) {
                    // Held until the caller has run every other part (or a bounded wait, so that a
                    // caller waiting here instead fails the test rather than hanging it).
                    EXPECT_TRUE(callerDone.tryAcquire(1, 10'000));
                    return;
                }
                if (++onCaller == kParts - 1) callerDone.release();
            });
        platform::runParts(pool, parts);
        for (int k = 0; k < kParts; ++k) EXPECT_EQ(runs[size_t(k)].load(), 1) << k;
        EXPECT_GE(onCaller.load(), kParts - 1);
        if (taken) { EXPECT_EQ(onCaller.load(), kParts); }
    }
}

// A part that throws is thrown again by the call once the part a helper is in has returned.
TEST(FreeThreads, APartThatThrowsIsThrownAgainOnceThePartsBegunHaveReturned)
{
    if (platform::coresAllowed() < 2) GTEST_SKIP() << "parts share no threads on one core";
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    const QThread* caller = QThread::currentThread();
    std::atomic<bool> helperIn{false};
    std::atomic<bool> helperOut{false};
    const auto part = [&] {
        if (QThread::currentThread() == caller) {
            while (!helperIn) QThread::usleep(100);
            throw std::runtime_error("part failed");
        }
        helperIn = true;
        QThread::msleep(30);
        helperOut = true;
    };
    const std::function<void()> parts[] = {part, part};
    EXPECT_THROW(platform::runParts(pool, parts), std::runtime_error);
    EXPECT_TRUE(helperOut.load());
    pool.waitForDone();
}

}  // namespace freeThreadsTest
