/*
 * Drives the application lock through real D-Bus calls to a fake polkit authority and checks when
 * it locks, when it opens and what it does to copied card details. The lock asks through
 * DeviceOwnerAuth, remembers whether it is switched on in UserDefaults, and wipes the clipboard
 * through SecureCardPasteboard. The clipboard is the real one of the process while its one-minute
 * limit runs on a clock moved by hand. Several tests hold the authority's answer back, so that
 * something else can happen while the prompt is up.
 */
#include "app/SecureCardPasteboard.h"
#include "app/AppLock.h"
#include "platform/AccountGeneration.h"
#include "platform/SessionLockMonitor.h"
#include "support/FakeLogind.h"
#include "support/FakePolkitAuthority.h"
#include "support/PrivateBus.h"
#include "support/TempHome.h"
#include "locale/LanguageStore.h"

#include <QCoro/QCoroTask>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace appLockTest {

using pennrook::app::AppLock;
using pennrook::app::SecureCardPasteboard;
using pennrook::platform::DeviceOwnerAuth;
using pennrook::platform::ManualTimers;
using pennrook::platform::Pasteboard;
using pennrook::platform::SessionLockMonitor;
using pennrook::platform::UserDefaults;
using testsupport::FakeLogind;
using testsupport::FakePolkitAuthority;
using testsupport::PrivateBus;
using Answer = FakePolkitAuthority::Answer;

namespace {

// The lock over a fake polkit authority on a private system bus, with the real clipboard and a
// clock that moves by hand.
class AppLockTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(system.isReady()) << system.error().toStdString();
        // Made but not published: a test first chooses the answer, or leaves the bus without an
        // authority.
        authority = std::make_unique<FakePolkitAuthority>(system.connect(QStringLiteral("polkit")));
        auth = std::make_unique<DeviceOwnerAuth>(system.connect(QStringLiteral("app")));
        // The clipboard belongs to the whole process, so text from an earlier test could still be
        // there.
        QGuiApplication::clipboard()->clear();
        // The error messages are compared word for word in English.
        pennrook::locale::LanguageStore::shared().setLanguage(pennrook::locale::AppLanguage::en);
    }
    AppLock& makeLock(bool enabled)
    {
        // Stored before the lock is built, so the lock starts switched on without a prompt and
        // without adding to the authority's checks.
        if (enabled) defaults.setBool(AppLock::kEnabledKey, true);
        // Replaces the lock made before, so a reference from an earlier call is no longer valid.
        lock = std::make_unique<AppLock>(*auth, pasteboard, defaults);
        return *lock;
    }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }

    PrivateBus system{PrivateBus::Kind::system};
    std::unique_ptr<FakePolkitAuthority> authority;
    std::unique_ptr<DeviceOwnerAuth> auth;
    UserDefaults defaults{home.path() + QStringLiteral("/defaults.json")};
    ManualTimers timers;
    SecureCardPasteboard pasteboard{Pasteboard::general(), timers};
    // Declared last and so destroyed first, before the authentication, the clipboard guard and the
    // defaults it was built over.
    std::unique_ptr<AppLock> lock;
};

}  // namespace

TEST_F(AppLockTest, SwitchingOnAsksTheOwnerThenLocksAndOpensOnlyAfterAuthentication)
{
    ASSERT_TRUE(authority->publish());
    AppLock& lock = makeLock(false);
    lock.lock();
    EXPECT_FALSE(lock.isLocked());  // not switched on yet

    // waitFor() keeps the event loop running until the coroutine ends, which lets the authority's
    // answer arrive.
    QCoro::waitFor(lock.setEnabled(true));
    EXPECT_TRUE(lock.enabled());
    EXPECT_EQ(defaults.boolValue(AppLock::kEnabledKey), true);
    EXPECT_FALSE(lock.isLocked());  // switching on does not lock by itself
    QCoro::waitFor(lock.setEnabled(true));
    EXPECT_EQ(authority->checks.size(), 1);  // already on: nobody is asked

    lock.lock();
    EXPECT_TRUE(lock.isLocked());
    authority->answer = Answer::dismiss;
    QCoro::waitFor(lock.unlock());
    EXPECT_TRUE(lock.isLocked());
    // A dismissed prompt leaves a message behind; the successful unlock below clears it.
    EXPECT_EQ(lock.errorMessage(), QStringLiteral("Couldn't confirm it's you. Try again."));

    authority->answer = Answer::authorize;
    QCoro::waitFor(lock.unlock());
    EXPECT_FALSE(lock.isLocked());
    EXPECT_FALSE(lock.errorMessage());
}

TEST_F(AppLockTest, WithoutAnAuthorityOrAnAgentTheLockCannotBeSwitchedOn)
{
    // First no authority on the bus at all, then one that has no agent to ask with. The order
    // matters because the authority, once published, stays on the bus.
    for (const bool published : {false, true}) {
        if (published) {
            authority->answer = Answer::noAgent;
            ASSERT_TRUE(authority->publish());
        }
        AppLock& lock = makeLock(false);
        QCoro::waitFor(lock.setEnabled(true));
        EXPECT_FALSE(lock.enabled());
        // The key is absent, not stored as false: a failed attempt writes nothing.
        EXPECT_FALSE(defaults.contains(AppLock::kEnabledKey));
        EXPECT_EQ(lock.errorMessage(), QStringLiteral("This computer can't confirm it's you right now, so the lock can't be "
                                                      "used. Make sure your desktop's authentication agent is running."));
    }
}

TEST_F(AppLockTest, LockingWhileThePromptIsUpTakesItDownAndALateYesOpensNothing)
{
    authority->answer = Answer::hold;
    ASSERT_TRUE(authority->publish());
    AppLock& lock = makeLock(true);
    lock.lock();
    // Starts the request without waiting for it; the task is kept so that the test can act while
    // the prompt is up and finish it later.
    auto unlocking = lock.unlock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return authority->isHolding(); }, 20000));
    EXPECT_TRUE(lock.authenticating());

    // The Unlock button racing the lock screen's own request starts no second prompt.
    QCoro::waitFor(lock.unlock());
    EXPECT_EQ(authority->checks.size(), 1);
    EXPECT_FALSE(lock.errorMessage());

    // The count goes up even though the lock is already locked, which marks the pending answer as
    // belonging to an earlier lock.
    const qint64 version = lock.lockVersion();
    lock.lock();  // the computer goes to sleep
    EXPECT_EQ(lock.lockVersion(), version + 1);
    EXPECT_FALSE(lock.authenticating());
    EXPECT_EQ(lock.errorMessage(), QStringLiteral("Couldn't confirm it's you. Try again."));
    // The owner did say yes, but to the prompt from before the second lock(), so it opens nothing.
    authority->release(true);
    QCoro::waitFor(std::move(unlocking));
    EXPECT_TRUE(lock.isLocked());
    // Taking the prompt down also reaches the authority, as a cancellation over the bus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !authority->cancellations.isEmpty(); }, 20000));
}

TEST_F(AppLockTest, ResetOpensWithoutAskingAndAnAccountSwitchVoidsAnAnswer)
{
    authority->answer = Answer::hold;
    ASSERT_TRUE(authority->publish());
    AppLock& lock = makeLock(true);
    lock.lock();
    auto unlocking = lock.unlock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return authority->isHolding(); }, 20000));
    // Nothing is called on the lock itself here; the changed account alone makes the coming yes
    // worthless.
    pennrook::platform::advanceAccountGeneration();  // another account became active meanwhile
    authority->release(true);
    QCoro::waitFor(std::move(unlocking));
    EXPECT_TRUE(lock.isLocked());

    lock.reset();  // signed out
    EXPECT_FALSE(lock.isLocked());
    EXPECT_FALSE(lock.errorMessage());
    EXPECT_TRUE(lock.enabled());
    // Still the one check from unlock(): reset() opened the lock without a prompt, and left it
    // switched on.
    EXPECT_EQ(authority->checks.size(), 1);
}

TEST_F(AppLockTest, LockingWipesCopiedCardDetailsOnlyWhileTheClipboardStillHoldsThem)
{
    AppLock& lock = makeLock(false);
    pasteboard.copy(QStringLiteral("4111111111111111"));
    lock.lock();  // even with the lock switched off
    EXPECT_TRUE(clipboard().isEmpty());
    EXPECT_FALSE(pasteboard.copiedChangeCount());

    pasteboard.copy(QStringLiteral("4111111111111111"));
    // Someone else's text now stands where the card number was, so wiping would destroy the user's
    // own copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("a note the user copied"));
    lock.lock();
    EXPECT_EQ(clipboard(), QStringLiteral("a note the user copied"));
    // The copy is forgotten even when there was nothing to wipe, so a later lock does not look for
    // it again.
    EXPECT_FALSE(pasteboard.copiedChangeCount());
}

// The computer going to sleep: logind waits for the inhibitor, and by the time it is released the
// app is locked and the copied card number is gone.
TEST_F(AppLockTest, SleepLocksAndWipesBeforeTheComputerIsLetGo)
{
    FakeLogind logind(system.connect(QStringLiteral("logind")));
    ASSERT_TRUE(logind.publish());
    PrivateBus session;
    ASSERT_TRUE(session.isReady());
    SessionLockMonitor monitor(system.connect(QStringLiteral("monitor")), session.connect(QStringLiteral("monitor")));
    AppLock& lock = makeLock(true);
    // Connected before the observer below. Qt calls the slots of a signal in the order they were
    // connected, so the observer sees the state after locking.
    QObject::connect(&monitor, &SessionLockMonitor::lockRequested, &monitor, [&] { lock.lock(); });
    monitor.start();
    // Without the inhibitor in hand, the sleep would not wait for the lock, and the check below
    // would have nothing to observe.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.holdsSleepInhibitor(); }, 20000));

    pasteboard.copy(QStringLiteral("4111111111111111"));
    std::optional<bool> lockedWhileHeld;
    QObject::connect(&monitor, &SessionLockMonitor::lockRequested, &monitor, [&] {
        // Recorded during the signal itself: locked, wiped, and the inhibitor still held, all at
        // the same moment.
        lockedWhileHeld = lock.isLocked() && clipboard().isEmpty() && logind.inhibitorHeld();
    });
    logind.prepareForSleep(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lockedWhileHeld.has_value(); }, 20000));
    EXPECT_TRUE(*lockedWhileHeld);
    // Released once the work is done, or the sleep would be held up for longer than needed.
    EXPECT_FALSE(logind.inhibitorHeld());
}

TEST_F(AppLockTest, ACopyIsClearedAfterAMinuteUnlessSomethingElseWasCopiedSince)
{
    pasteboard.copy(QStringLiteral("4111111111111111"));
    timers.advance(std::chrono::seconds(59));
    EXPECT_EQ(clipboard(), QStringLiteral("4111111111111111"));
    // Completes the 60 seconds; one second earlier the number was still there.
    timers.advance(std::chrono::seconds(1));
    EXPECT_TRUE(clipboard().isEmpty());

    pasteboard.copy(QStringLiteral("4111111111111111"));
    timers.advance(std::chrono::seconds(30));
    QGuiApplication::clipboard()->setText(QStringLiteral("later text"));
    // Now 90 seconds after the copy, well past its minute, and the later text is left alone.
    timers.advance(std::chrono::seconds(60));
    EXPECT_EQ(clipboard(), QStringLiteral("later text"));

    // Two copies: the second is not cut short by the first one's minute.
    pasteboard.copy(QStringLiteral("4111111111111111"));
    timers.advance(std::chrono::seconds(40));
    pasteboard.copy(QStringLiteral("12/29"));
    // 80 seconds after the first copy but 40 after the second, so the first one's minute has
    // passed without clearing anything.
    timers.advance(std::chrono::seconds(40));
    EXPECT_EQ(clipboard(), QStringLiteral("12/29"));
    // Completes the second copy's own 60 seconds.
    timers.advance(std::chrono::seconds(20));
    EXPECT_TRUE(clipboard().isEmpty());
}

}  // namespace appLockTest
