#include "platform/AccountGeneration.h"
#include "platform/AsyncSleep.h"
#include "platform/EndsWithApplication.h"
#include "platform/PoolWork.h"
#include "platform/SerialWorker.h"
#include "platform/SharedTask.h"
#include "support/DeathTests.h"

#include <QCoro/QCoroTask>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QSemaphore>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <utility>

namespace asyncKitTest {

using namespace std::chrono_literals;
using pennrook::platform::AccountGenerationGuard;
using pennrook::platform::Cancelled;
using pennrook::platform::CancellationSource;
using pennrook::platform::CancellationToken;
using pennrook::platform::SharedTask;
using pennrook::platform::sleepFor;

namespace {

QCoro::Task<bool> sleepAndReport(std::chrono::milliseconds d, CancellationToken token)
{
    auto r = co_await sleepFor(d, token);
    co_return r.has_value();
}

}  // namespace

TEST(CancellableSleep, WaitsTheWholeDurationWhenNotCancelled)
{
    QElapsedTimer clock;
    clock.start();
    auto task = sleepAndReport(120ms, {});
    EXPECT_TRUE(QCoro::waitFor(task));
    EXPECT_GE(clock.elapsed(), 120);
}

TEST(CancellableSleep, EndsAtOnceWhenCancelledDuringTheWait)
{
    CancellationSource source;
    QTimer::singleShot(30ms, [&] { source.cancel(); });
    QElapsedTimer clock;
    clock.start();
    auto task = sleepAndReport(60s, source.token());
    EXPECT_FALSE(QCoro::waitFor(task));
    EXPECT_LT(clock.elapsed(), 30'000);
}

TEST(CancellableSleep, AnAlreadyCancelledTokenDoesNotWait)
{
    CancellationSource source;
    source.cancel();
    source.cancel();  // idempotent
    auto task = sleepAndReport(60s, source.token());
    EXPECT_FALSE(QCoro::waitFor(task));
}

TEST(CancellableSleep, ACancelFromAnotherThreadReachesTheSleeper)
{
    CancellationSource source;
    std::unique_ptr<QThread> thread(QThread::create([source] {
        QThread::msleep(30);
        source.cancel();
    }));
    thread->start();
    auto task = sleepAndReport(60s, source.token());
    EXPECT_FALSE(QCoro::waitFor(task));
    thread->wait();
}

TEST(CancellationToken, ADefaultTokenIsNeverCancelled)
{
    CancellationToken token;
    EXPECT_FALSE(token.isCancelled());
    EXPECT_FALSE(token.canBeCancelled());
}

TEST(CancellationToken, OnCancelRunsOnceQueuedEvenWhenRegisteredLate)
{
    CancellationSource source;
    QObject context;
    int early = 0;
    int late = 0;
    source.token().onCancel(&context, [&] { ++early; });
    source.cancel();
    EXPECT_EQ(early, 0);  // queued, never inside cancel()
    source.token().onCancel(&context, [&] { ++late; });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

TEST(SharedTask, EveryAwaiterGetsTheOneResult)
{
    int runs = 0;
    auto shared = SharedTask<int>::start([&](CancellationToken) -> QCoro::Task<int> {
        ++runs;
        co_await sleepFor(20ms);
        co_return 42;
    });
    EXPECT_TRUE(shared.isRunning());
    auto first = [](SharedTask<int> s) -> QCoro::Task<int> { co_return co_await s; }(shared);
    auto second = [](SharedTask<int> s) -> QCoro::Task<int> { co_return co_await s; }(shared);
    EXPECT_EQ(QCoro::waitFor(first), 42);
    EXPECT_EQ(QCoro::waitFor(second), 42);
    EXPECT_TRUE(shared.isFinished());
    // Awaiting after the end returns at once with the same value.
    auto late = [](SharedTask<int> s) -> QCoro::Task<int> { co_return co_await s; }(shared);
    EXPECT_TRUE(late.isReady());
    EXPECT_EQ(QCoro::waitFor(late), 42);
    EXPECT_EQ(runs, 1);
}

TEST(SharedTask, ALambdaKeepsItsCapturesAcrossWaits)
{
    auto text = std::make_shared<QString>(QStringLiteral("kept"));
    auto shared = SharedTask<QString>::start([text](CancellationToken) -> QCoro::Task<QString> {
        co_await sleepFor(10ms);
        co_return *text + QStringLiteral(" after a wait");
    });
    text.reset();  // the lambda's copy is all that is left
    auto waiter = [](SharedTask<QString> s) -> QCoro::Task<QString> { co_return co_await s; }(shared);
    EXPECT_EQ(QCoro::waitFor(waiter), QStringLiteral("kept after a wait"));
}

TEST(SharedTask, CancelReachesTheWorkThroughItsToken)
{
    auto loop = SharedTask<>::start([](CancellationToken token) -> QCoro::Task<> {
        while (!token.isCancelled()) {
            if (!co_await sleepFor(60s, token)) break;
        }
    });
    QTimer::singleShot(20ms, [loop] { loop.cancel(); });
    auto waiter = [](SharedTask<> s) -> QCoro::Task<> { co_await s; }(loop);
    QCoro::waitFor(waiter);
    EXPECT_TRUE(loop.isFinished());
    EXPECT_TRUE(loop.isCancelled());
}

TEST(SharedTask, HandlesCompareByTheWorkTheyName)
{
    auto a = SharedTask<>::start([](CancellationToken) -> QCoro::Task<> { co_return; });
    auto b = SharedTask<>::start([](CancellationToken) -> QCoro::Task<> { co_return; });
    SharedTask<> copy = a;
    EXPECT_EQ(a, copy);
    EXPECT_NE(a, b);
    EXPECT_NE(a, SharedTask<>());
    EXPECT_EQ(SharedTask<>(), SharedTask<>());
    EXPECT_TRUE(a.isFinished());  // work without a wait finishes inside start()
}

TEST(AccountGeneration, AGuardGoesStaleWhenTheGenerationMovesOn)
{
    AccountGenerationGuard guard;
    EXPECT_TRUE(guard.isCurrent());
    pennrook::platform::advanceAccountGeneration();
    EXPECT_FALSE(guard.isCurrent());
    EXPECT_TRUE(AccountGenerationGuard().isCurrent());
}

}  // namespace asyncKitTest

// A pool that ends with the application object: what runs is waited for, and what waits runs to its
// end when the pool was made to finish it. (Whether a dropping pool's thread takes the next piece
// before the drop is a race, so there only the wait and the silence after it are checked.)
TEST(AppLifetimePool, EndingWaitsForTheRunningWorkAndFinishesWhatItMust)
{
    using AtExit = pennrook::platform::AppLifetimePool::AtExit;
    for (const AtExit atExit : {AtExit::dropWaiting, AtExit::finishAll}) {
        pennrook::platform::AppLifetimePool pool(1, atExit);
        QSemaphore started;
        QSemaphore release;
        std::atomic<int> ran = 0;
        pool.get().start([&] {
            started.release();
            release.acquire();
            ++ran;
        });
        started.acquire();
        for (int i = 0; i < 2; ++i) pool.get().start([&] { ++ran; });
        release.release();
        pool.end();
        const int afterEnd = ran.load();
        EXPECT_GE(afterEnd, 1);
        if (atExit == AtExit::finishAll) { EXPECT_EQ(afterEnd, 3); }
        QThread::yieldCurrentThread();
        EXPECT_EQ(ran.load(), afterEnd);
    }
}

namespace asyncKitTest {

// A minute of work on `worker`, and a piece queued behind it that must never run.
QCoro::Task<> workAMinute(pennrook::platform::SerialWorker& worker, QSemaphore& started)
{
    auto minute = [&started] {
        started.release();
        QThread::sleep(60);
    };
    co_await worker.run(std::move(minute));
}

QCoro::Task<> exitIfRun(pennrook::platform::SerialWorker& worker)
{
    auto exit = [] { std::_Exit(3); };
    co_await worker.run(std::move(exit));
}

}  // namespace asyncKitTest

// Quitting never waits on work nobody will see: at the program's exit, the running work of a pool
// or worker that drops its waiting work (a minute of it here) gets a moment and is left behind, and
// the program ends at once; a finishing pool's work, which writes the user's files, still runs to
// its end first.
TEST(AppLifetimePool, TheProgramsExitLeavesWorkNobodyWillSeeAndFinishesWhatItMust)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString written = testsupport::handedToDeathTest("PENNROOK_TEST_POOL_WRITTEN", dir.filePath(QStringLiteral("written")));
    const auto quitWhileWorking = [&written] {
        using pennrook::platform::AppLifetimePool;
        static AppLifetimePool seen(1, AppLifetimePool::AtExit::dropWaiting);
        static AppLifetimePool files(1, AppLifetimePool::AtExit::finishAll);
        QSemaphore started;
        seen.get().start([&started] {
            started.release();
            QThread::sleep(60);
        });
        seen.get().start([] { std::_Exit(3); });  // waiting: dropped, never run
        started.acquire();
        static auto* reading = new pennrook::platform::SerialWorker(QStringLiteral("reading"),
                                                                    pennrook::platform::SerialWorker::AtExit::dropWaiting);
        QSemaphore readingStarted;
        auto minute = asyncKitTest::workAMinute(*reading, readingStarted);
        auto never = asyncKitTest::exitIfRun(*reading);
        readingStarted.acquire();
        files.get().start([written] {
            QThread::msleep(300);
            QFile file(written);
            if (file.open(QIODevice::WriteOnly)) file.write("kept");
        });
        std::_Exit(pennrook::platform::endApplicationWorkForExit() ? 0 : 4);
    };
    QElapsedTimer clock;
    clock.start();
    EXPECT_EXIT(quitWhileWorking(), ::testing::ExitedWithCode(0), "");
    // Far below the minute the work would have taken.
    EXPECT_LT(clock.elapsed(), 30'000);
    EXPECT_TRUE(QFile::exists(written));
}
