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

using pennrook::platform::SerialWorker;

TEST(SerialWorker, RunsWorkOffTheGuiThreadAndResumesOnIt)
{
    SerialWorker worker(QStringLiteral("test-worker"));
    QThread* gui = QThread::currentThread();
    QThread* ranOn = nullptr;
    QThread* resumedOn = nullptr;
    auto task = [&]() -> QCoro::Task<int> {
        auto work = [&] {
            ranOn = QThread::currentThread();
            return 42;
        };
        int v = co_await worker.run(work);
        resumedOn = QThread::currentThread();
        co_return v;
    }();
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
    std::mutex m;
    std::vector<int> order;
    std::atomic<int> running{0};
    bool overlapped = false;
    std::vector<QCoro::Task<>> tasks;
    for (int i = 0; i < 20; ++i) {
        tasks.push_back([&, i]() -> QCoro::Task<> {
            auto work = [&, i] {
                if (running.fetch_add(1) != 0) overlapped = true;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                {
                    std::lock_guard lock(m);
                    order.push_back(i);
                }
                running.fetch_sub(1);
            };
            co_await worker.run(work);
        }());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return tasks.back().isReady(); }, 5000));
    EXPECT_FALSE(overlapped);
    std::vector<int> expected(20);
    for (int i = 0; i < 20; ++i) expected[i] = i;
    EXPECT_EQ(order, expected);
}

TEST(SerialWorker, AThrowingPieceFailsOnlyItsOwnAwaiter)
{
    SerialWorker worker(QStringLiteral("throws"));
    bool caught = false;
    auto bad = [&]() -> QCoro::Task<> {
        try {
            auto work = []() -> int { throw std::runtime_error("disk on fire"); };
            co_await worker.run(work);
        } catch (const std::runtime_error&) {
            caught = true;
        }
    }();
    auto good = [&]() -> QCoro::Task<int> {
        auto work = [] { return 7; };
        co_return co_await worker.run(work);
    }();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bad.isReady() && good.isReady(); }, 5000));
    EXPECT_TRUE(caught);
    EXPECT_EQ(QCoro::waitFor(good), 7);
}

TEST(SerialWorker, DestroyingTheWorkerFinishesTheWorkAlreadySent)
{
    auto worker = std::make_unique<SerialWorker>(QStringLiteral("drain"));
    std::atomic<int> done{0};
    std::vector<QCoro::Task<>> tasks;
    for (int i = 0; i < 5; ++i)
        tasks.push_back([&]() -> QCoro::Task<> {
            auto work = [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                ++done;
            };
            co_await worker->run(work);
        }());
    worker.reset();
    EXPECT_EQ(done.load(), 5);
    // The awaiters still resume afterwards, through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tasks.back().isReady(); }, 5000));
}
