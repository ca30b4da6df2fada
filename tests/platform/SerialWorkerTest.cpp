#include "platform/SerialWorker.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace serialWorkerTest {

using pennrook::platform::SerialWorker;

// The coroutines are plain functions: their parameters live in the coroutine frame, while a
// capturing lambda's captures would die with the lambda at the first suspension.
namespace {

QCoro::Task<int> runOnce(SerialWorker& worker, QThread*& ranOn, QThread*& resumedOn)
{
    auto work = [&ranOn] {
        ranOn = QThread::currentThread();
        return 42;
    };
    const int v = co_await worker.run(work);
    resumedOn = QThread::currentThread();
    co_return v;
}

struct OrderLog {
    std::mutex m;
    std::vector<int> order;
    std::atomic<int> running{0};
    bool overlapped = false;
};

QCoro::Task<> runInOrder(SerialWorker& worker, OrderLog& log, int i)
{
    auto work = [&log, i] {
        if (log.running.fetch_add(1) != 0) log.overlapped = true;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        {
            std::lock_guard lock(log.m);
            log.order.push_back(i);
        }
        log.running.fetch_sub(1);
    };
    co_await worker.run(work);
}

QCoro::Task<> runThrowing(SerialWorker& worker, bool& caught)
{
    try {
        auto work = []() -> int { throw std::runtime_error("disk on fire"); };
        co_await worker.run(work);
    } catch (const std::runtime_error&) {
        caught = true;
    }
}

QCoro::Task<int> runSeven(SerialWorker& worker)
{
    auto work = [] { return 7; };
    co_return co_await worker.run(work);
}

QCoro::Task<> runSlow(SerialWorker& worker, std::atomic<int>& done)
{
    auto work = [&done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++done;
    };
    co_await worker.run(work);
}

}  // namespace

TEST(SerialWorker, RunsWorkOffTheGuiThreadAndResumesOnIt)
{
    SerialWorker worker(QStringLiteral("test-worker"));
    QThread* gui = QThread::currentThread();
    QThread* ranOn = nullptr;
    QThread* resumedOn = nullptr;
    auto task = runOnce(worker, ranOn, resumedOn);
    EXPECT_FALSE(task.isReady());
    ASSERT_TRUE(QTest::qWaitFor([&] { return task.isReady(); }, 5000));
    EXPECT_EQ(QCoro::waitFor(task), 42);
    EXPECT_NE(ranOn, gui);
    EXPECT_EQ(ranOn->objectName(), QStringLiteral("test-worker"));
    EXPECT_EQ(resumedOn, gui);
}

TEST(SerialWorker, RunsPiecesOneAtATimeInTheOrderSent)
{
    SerialWorker worker(QStringLiteral("order"));
    OrderLog log;
    std::vector<QCoro::Task<>> tasks;
    for (int i = 0; i < 20; ++i) tasks.push_back(runInOrder(worker, log, i));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tasks.back().isReady(); }, 5000));
    EXPECT_FALSE(log.overlapped);
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[i] = i;
    EXPECT_EQ(log.order, expected);
}

TEST(SerialWorker, AThrowingPieceFailsOnlyItsOwnAwaiter)
{
    SerialWorker worker(QStringLiteral("throws"));
    bool caught = false;
    auto bad = runThrowing(worker, caught);
    auto good = runSeven(worker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bad.isReady() && good.isReady(); }, 5000));
    EXPECT_TRUE(caught);
    EXPECT_EQ(QCoro::waitFor(good), 7);
}

TEST(SerialWorker, DestroyingTheWorkerFinishesTheWorkAlreadySent)
{
    auto worker = std::make_unique<SerialWorker>(QStringLiteral("drain"));
    std::atomic<int> done{0};
    std::vector<QCoro::Task<>> tasks;
    for (int i = 0; i < 5; ++i) tasks.push_back(runSlow(*worker, done));
    worker.reset();
    EXPECT_EQ(done.load(), 5);
    // The awaiters still resume afterwards, through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tasks.back().isReady(); }, 5000));
}

}  // namespace serialWorkerTest
