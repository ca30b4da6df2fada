/*
 * Runs a SessionLockMonitor against fake logind and screen saver services on private system and
 * session buses, and checks when it asks for a lock and when it holds its sleep inhibitor. The
 * fixture publishes both fakes before the monitor starts, then waits for it to settle. The tests
 * then drive the fakes, or a third connection that imitates their signals, and read the outcome
 * from lockRequested, the fake's record of inhibitors and the monitor's own state. Signals cross a
 * bus, so the tests run the event loop until an effect shows before they judge it.
 */
#include "platform/SessionLockMonitor.h"

#include "support/FakeLogind.h"
#include "support/PrivateBus.h"

#include <QtDBus/QDBusMessage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace sessionLockMonitorTest {

using pennrook::platform::SessionLockMonitor;
using testsupport::FakeLogind;
using testsupport::FakeScreenSaver;
using testsupport::PrivateBus;
using Reason = SessionLockMonitor::Reason;

namespace {

// Counts the signals of a member that reach a connection, whoever sent them: once this has seen
// one, every other receiver on that connection has had its chance at it too.
class SignalProbe : public QObject {
    Q_OBJECT
public:
    SignalProbe(QDBusConnection bus, const QString& path, const QString& interface, const QString& member)
    {
        // The empty service name matches any sender, so imitated signals count as well. A slot
        // without parameters can take signals with or without arguments, which lets one probe
        // class serve Lock and PrepareForSleep alike.
        bus.connect(QString(), path, interface, member, this, SLOT(seen()));
    }
    // `n` is the total since the probe was made, not a number of further signals.
    bool waitFor(int n)
    {
        const bool ok = QTest::qWaitFor([&] { return count >= n; }, 20000);
        // Another turn of the event loop runs what is still queued, so a caller that next checks
        // that nothing happened does not check too early.
        QCoreApplication::processEvents();
        return ok;
    }
    int count = 0;
public Q_SLOTS:
    void seen() { ++count; }
};

class SessionLockMonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(system.isReady()) << system.error().toStdString();
        ASSERT_TRUE(session.isReady()) << session.error().toStdString();
        logind = std::make_unique<FakeLogind>(system.connect(QStringLiteral("logind")));
        screenSaver = std::make_unique<FakeScreenSaver>(session.connect(QStringLiteral("screensaver")));
        ASSERT_TRUE(logind->publish());
        ASSERT_TRUE(screenSaver->publish());
        appSystem = system.connect(QStringLiteral("app"));
        appSession = session.connect(QStringLiteral("app"));
        monitor = std::make_unique<SessionLockMonitor>(appSystem, appSession);
        monitor->start();
        // The tests count inhibitors and send signals at the session's path, so both must be in
        // place before a test body runs. A fatal failure here keeps the body from running.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return monitor->holdsSleepInhibitor() && !monitor->sessionPath().isEmpty(); }, 20000));
    }

    // Members are destroyed in reverse order: the monitor goes first, then the connections and the
    // fakes, and the buses last. Keep the buses declared first.
    PrivateBus system{PrivateBus::Kind::system};
    PrivateBus session{PrivateBus::Kind::session};
    std::unique_ptr<FakeLogind> logind;
    std::unique_ptr<FakeScreenSaver> screenSaver;
    // QDBusConnection has no default constructor, so these are placeholders until SetUp assigns
    // the real connections.
    QDBusConnection appSystem{QString()};
    QDBusConnection appSession{QString()};
    std::unique_ptr<SessionLockMonitor> monitor;
};

}  // namespace

TEST_F(SessionLockMonitorTest, SleepWaitsForTheLockThenLetsTheComputerGoAndHoldsItAgainOnWaking)
{
    ASSERT_EQ(logind->inhibits.size(), 1);
    EXPECT_EQ(logind->inhibits.first().what, QStringLiteral("sleep"));
    EXPECT_EQ(logind->inhibits.first().mode, QStringLiteral("delay"));
    EXPECT_TRUE(logind->inhibitorHeld());

    // Empty until the lock is asked for, which keeps "not asked yet" apart from "asked with the
    // inhibitor already gone".
    std::optional<bool> heldWhileLocking;
    QObject::connect(monitor.get(), &SessionLockMonitor::lockRequested, monitor.get(),
                     [&](Reason reason) {
                         EXPECT_EQ(reason, Reason::sleep);
                         // Sampled inside the slot, since by the time the wait below returns the
                         // inhibitor is expected to be released.
                         heldWhileLocking = logind->inhibitorHeld();
                     });
    logind->prepareForSleep(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldWhileLocking.has_value(); }, 20000));
    EXPECT_TRUE(*heldWhileLocking);  // the computer did not go before the app locked
    EXPECT_FALSE(logind->inhibitorHeld());  // and it was let go right after
    EXPECT_FALSE(monitor->holdsSleepInhibitor());

    logind->prepareForSleep(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->holdsSleepInhibitor(); }, 20000));
    // The fake keeps earlier requests in its list: one from the start and one after waking make 2.
    EXPECT_EQ(logind->inhibits.size(), 2);
    EXPECT_TRUE(logind->inhibitorHeld());
}

TEST_F(SessionLockMonitorTest, ALockedOrLeftSessionAndTheScreenSaverAskForALock)
{
    QSignalSpy requested(monitor.get(), &SessionLockMonitor::lockRequested);
    // Takes the oldest unread request. It waits only when the spy is empty, because wait() looks
    // for a new emission and would miss one already recorded. After 20 seconds it gives nullopt,
    // which equals no Reason and so fails the expectation.
    const auto next = [&]() -> std::optional<Reason> {
        if (requested.isEmpty() && !requested.wait(20000)) return std::nullopt;
        return requested.takeFirst().at(0).value<Reason>();
    };

    logind->lockSession();
    EXPECT_EQ(next(), Reason::sessionLocked);
    // A request made here would stay in the spy and upset either the next expectation or the final
    // emptiness check. The same goes for the screen saver's `false` below.
    logind->setSessionActive(true);  // coming back asks for nothing
    logind->setSessionActive(false);
    EXPECT_EQ(next(), Reason::sessionInactive);
    screenSaver->setActive(false);
    screenSaver->setActive(true);
    EXPECT_EQ(next(), Reason::screenSaver);
    QCoreApplication::processEvents();
    EXPECT_TRUE(requested.isEmpty());
}

TEST_F(SessionLockMonitorTest, OnlyTheServicesThemselvesAreHeard)
{
    QSignalSpy requested(monitor.get(), &SessionLockMonitor::lockRequested);
    SignalProbe sleep(appSystem, QStringLiteral("/org/freedesktop/login1"),
                      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
    SignalProbe lock(appSystem, QString::fromLatin1(FakeLogind::kSessionPath),
                     QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"));
    SignalProbe saver(appSession, QStringLiteral("/org/freedesktop/ScreenSaver"),
                      QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"));

    // Another program sends the services' signals, to everybody and to the app directly.
    QDBusConnection rogueSystem = system.connect(QStringLiteral("rogue"));
    QDBusConnection rogueSession = session.connect(QStringLiteral("rogue"));
    // A broadcast reaches connections that subscribed to it, while a targeted signal is routed to
    // one connection by its unique name. Each round sends one signal of each kind, so the two
    // rounds give the 2 that each probe waits for.
    for (const bool direct : {false, true}) {
        const auto make = [&](const QString& target, const QString& path, const QString& interface, const QString& member) {
            return direct ? QDBusMessage::createTargetedSignal(target, path, interface, member)
                          : QDBusMessage::createSignal(path, interface, member);
        };
        QDBusMessage prepare = make(appSystem.baseService(), QStringLiteral("/org/freedesktop/login1"),
                                    QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"));
        prepare << true;
        ASSERT_TRUE(rogueSystem.send(prepare));
        ASSERT_TRUE(rogueSystem.send(make(appSystem.baseService(), QString::fromLatin1(FakeLogind::kSessionPath),
                                          QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"))));
        QDBusMessage active = make(appSession.baseService(), QStringLiteral("/org/freedesktop/ScreenSaver"),
                                   QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"));
        active << true;
        ASSERT_TRUE(rogueSession.send(active));
    }
    // Without these waits the checks below could pass merely because the signals had not arrived
    // yet.
    ASSERT_TRUE(sleep.waitFor(2));
    ASSERT_TRUE(lock.waitFor(2));
    ASSERT_TRUE(saver.waitFor(2));
    EXPECT_TRUE(requested.isEmpty());
    // Nor could it make the app let the computer go.
    EXPECT_TRUE(monitor->holdsSleepInhibitor());
    EXPECT_TRUE(logind->inhibitorHeld());
}

}  // namespace sessionLockMonitorTest

#include "SessionLockMonitorTest.moc"
