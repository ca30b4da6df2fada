#include "platform/FifoAsyncLock.h"

#include <QtTest/QTest>

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace fifoAsyncLockTest {

using pennrook::platform::FifoAsyncLock;

namespace {

// A holder that keeps the lock until told to let go, logging when it got it.
struct Gate {
    bool open = false;
};

QCoro::Task<> holdUntil(FifoAsyncLock& lock, std::vector<std::string>& log, std::string name,
                        std::shared_ptr<Gate> gate)
{
    auto hold = co_await lock.acquire(name.c_str());
    log.push_back(name + (hold.owns() ? "" : ":abandoned"));
    if (!hold.owns()) co_return;
    while (!gate->open) co_await QCoro::sleepFor(std::chrono::milliseconds(1));
}

QCoro::Task<> takeAndLeave(FifoAsyncLock& lock, std::vector<std::string>& log, std::string name)
{
    auto hold = co_await lock.acquire();
    log.push_back(name);
}

QCoro::Task<FifoAsyncLock::Hold> acquireOf(FifoAsyncLock& lock)
{
    co_return co_await lock.acquire();
}

}  // namespace

TEST(FifoAsyncLock, FreeLockIsTakenWithoutSuspending)
{
    FifoAsyncLock lock;
    std::vector<std::string> log;
    auto task = takeAndLeave(lock, log, "a");
    // Nothing ran through the event loop, yet the body already ran and released.
    EXPECT_TRUE(task.isReady());
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_FALSE(lock.isLocked());
}

TEST(FifoAsyncLock, WaitersRunInArrivalOrderAndTheLockStaysHeldThroughHandOver)
{
    FifoAsyncLock lock;
    std::vector<std::string> log;
    auto g1 = std::make_shared<Gate>(), g2 = std::make_shared<Gate>(), g3 = std::make_shared<Gate>(),
         g4 = std::make_shared<Gate>();
    auto t1 = holdUntil(lock, log, "first", g1);
    auto t2 = holdUntil(lock, log, "second", g2);
    auto t3 = holdUntil(lock, log, "third", g3);
    auto t4 = holdUntil(lock, log, "fourth", g4);
    EXPECT_EQ(lock.waiterCount(), 3u);
    ASSERT_EQ(lock.waiterLabels().size(), 3u);
    EXPECT_STREQ(lock.waiterLabels()[0], "second");

    // Release in an order different from arrival: only the holder's release hands on.
    g3->open = g4->open = true;
    g1->open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return t1.isReady(); }, 5000));
    EXPECT_TRUE(lock.isLocked());
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.size() == 2; }, 5000));
    EXPECT_FALSE(t3.isReady());
    g2->open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return t4.isReady(); }, 5000));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third", "fourth"}));
    EXPECT_FALSE(lock.isLocked());
    EXPECT_EQ(lock.waiterCount(), 0u);
}

TEST(FifoAsyncLock, ReleaseHandsOnThroughTheEventLoopAndLateComersQueueBehind)
{
    FifoAsyncLock lock;
    std::vector<std::string> log;
    auto first = acquireOf(lock);
    ASSERT_TRUE(first.isReady());
    FifoAsyncLock::Hold hold = QCoro::waitFor(first);
    auto waiter = takeAndLeave(lock, log, "waiter");

    hold.release();
    hold.release();  // a second release of the same hold does nothing
    // The waiter has not run inside release(); the lock is already its.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(lock.isLocked());
    // A task asking now, before the waiter resumed, must not barge in.
    auto lateComer = takeAndLeave(lock, log, "late");
    EXPECT_FALSE(lateComer.isReady());
    ASSERT_TRUE(QTest::qWaitFor([&] { return lateComer.isReady(); }, 5000));
    EXPECT_EQ(log, (std::vector<std::string>{"waiter", "late"}));
    EXPECT_FALSE(lock.isLocked());
}

TEST(FifoAsyncLock, WaitersOfADestroyedLockResumeWithoutOwningIt)
{
    std::vector<std::string> log;
    auto gate = std::make_shared<Gate>();
    std::optional<QCoro::Task<>> holder, waiter;
    {
        FifoAsyncLock lock;
        holder.emplace(holdUntil(lock, log, "holder", gate));
        waiter.emplace(holdUntil(lock, log, "waiter", std::make_shared<Gate>()));
    }
    gate->open = true;  // the holder's late release must not touch the dead lock
    ASSERT_TRUE(QTest::qWaitFor([&] { return holder->isReady() && waiter->isReady(); }, 5000));
    EXPECT_EQ(log, (std::vector<std::string>{"holder", "waiter:abandoned"}));
}

}  // namespace fifoAsyncLockTest
