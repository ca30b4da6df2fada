#include "agent/ReminderAgent.h"

#include "support/FakeLogind.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"
#include "support/TempHome.h"

#include <QtCore/QFileInfo>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace reminderAgentTest {

using pennrook::agent::ReminderAgent;
using pennrook::agent::ReminderStore;
using pennrook::platform::AgentRequest;
using pennrook::platform::DesktopNotifications;
using pennrook::platform::ManualTimers;
using pennrook::platform::TimerHandle;
using pennrook::platform::Timers;
using testsupport::FakeLogind;
using testsupport::FakeNotificationServer;
using testsupport::PrivateBus;

namespace {

const QString kAccount = QStringLiteral("local-1");
const QDateTime kStart(QDate(2026, 3, 10), QTime(8, 0), QTimeZone::utc());

// Timers whose wall clock can jump ahead without any timer firing: the computer slept, the steady
// clock stood still.
class SleepingTimers final : public Timers {
public:
    std::unique_ptr<TimerHandle> start(std::chrono::milliseconds delay, std::function<void()> fn) override
    {
        return steady.start(delay, std::move(fn));
    }
    QDateTime now() const override { return steady.now().addMSecs(slept); }
    void sleep(std::chrono::milliseconds by) { slept += by.count(); }
    ManualTimers steady{kStart};
    qint64 slept = 0;
};

// The application's side of a click: records every Invoke it is sent.
class FakeApp : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pennrook.Pennrook.Reminders1")
public:
    explicit FakeApp(QDBusConnection bus) : m_bus(std::move(bus)) {}
    bool publish()
    {
        return m_bus.registerObject(QStringLiteral("/org/pennrook/Pennrook/Reminders"), this,
                                    QDBusConnection::ExportAllSlots) &&
               m_bus.registerService(QStringLiteral("org.pennrook.Pennrook"));
    }
    struct Call {
        QString account;
        QString action;
        QVariantMap request;
    };
    QList<Call> calls;
public Q_SLOTS:
    void Invoke(const QString& account, const QString& action, const QVariantMap& request)
    {
        calls.append(Call{account, action, request});
    }

private:
    QDBusConnection m_bus;
};

AgentRequest reminder(const QString& id, const QDateTime& at)
{
    AgentRequest request;
    request.id = id;
    request.fireAt = at;
    request.title = id;
    request.body = QStringLiteral("Rp 450.000");
    request.route = QStringLiteral("bills");
    request.pay = QStringLiteral("bill:b1");
    request.payDue = QStringLiteral("2026-03-20");  // kept and handed back as the app gave it
    request.actions = {QStringLiteral("pennrook.markPaid"), QStringLiteral("Mark as Paid")};
    return request;
}

QStringList ids(const QList<AgentRequest>& requests)
{
    QStringList out;
    for (const AgentRequest& r : requests) out.append(r.id);
    return out;
}

unsigned modeOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return 0;
    return status.st_mode & 0777;
}

class ReminderAgentTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isReady()) << bus.error().toStdString();
        server = std::make_unique<FakeNotificationServer>(bus.connect(QStringLiteral("server")));
        ASSERT_TRUE(server->publish());
        client = bus.connect(QStringLiteral("client"));
        startAgent();
    }

    void startAgent()
    {
        agent.reset();
        notifications.reset();
        agentBus = bus.connect(QStringLiteral("agent"));
        notifications = std::make_unique<DesktopNotifications>(agentBus, QStringLiteral("Pennrook"), QString(), timers);
        agent = std::make_unique<ReminderAgent>(agentBus, *notifications, timers, ReminderStore(folder()));
        ASSERT_TRUE(agent->start());
    }

    QString folder() const { return home.dataHome() + QStringLiteral("/pennrook-reminders"); }

    // A call as the application makes it, over the bus.
    QDBusMessage call(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.pennrook.Reminders"),
                                                              QStringLiteral("/org/pennrook/Reminders"),
                                                              QStringLiteral("org.pennrook.Reminders1"), method);
        message.setArguments(arguments);
        QDBusPendingCall pending = client.asyncCall(message, 20000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 20000));
        return pending.reply();
    }

    void replace(const QString& account, const QStringList& prefixes, const QList<AgentRequest>& requests)
    {
        QList<QVariantMap> maps;
        for (const AgentRequest& r : requests) maps.append(r.toMap());
        const QDBusMessage reply = call(QStringLiteral("Replace"), {account, prefixes, QVariant::fromValue(maps)});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    bool waitShown(qsizetype n) { return QTest::qWaitFor([&] { return server->shown.size() >= n; }, 20000); }

    PrivateBus bus;
    QDBusConnection client{QString()};
    QDBusConnection agentBus{QString()};
    SleepingTimers timers;
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<DesktopNotifications> notifications;
    std::unique_ptr<ReminderAgent> agent;
};

}  // namespace

TEST_F(ReminderAgentTest, RequestsHandedOverSurviveARestartInAnOwnerOnlyFileAndFireAtTheirTime)
{
    replace(kAccount, {},
            {reminder(QStringLiteral("pennrook.reminder.due.b2"), kStart.addSecs(2 * 3600)),
             reminder(QStringLiteral("pennrook.reminder.due.b1"), kStart.addSecs(3600))});
    const QString file = ReminderStore(folder()).pathFor(kAccount);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(folder()), 0700u);

    startAgent();
    EXPECT_EQ(ids(agent->pending(kAccount)),
              (QStringList{QStringLiteral("pennrook.reminder.due.b1"), QStringLiteral("pennrook.reminder.due.b2")}));
    timers.steady.advance(std::chrono::minutes(59));
    QTest::qWait(50);
    EXPECT_TRUE(server->shown.isEmpty());

    timers.steady.advance(std::chrono::minutes(1));
    ASSERT_TRUE(waitShown(1));
    const auto& shown = server->shown.first();
    EXPECT_EQ(shown.summary, QStringLiteral("pennrook.reminder.due.b1"));
    EXPECT_EQ(shown.body, QStringLiteral("Rp 450.000"));
    EXPECT_EQ(shown.actions, (QStringList{QStringLiteral("default"), QString(), QStringLiteral("pennrook.markPaid"),
                                          QStringLiteral("Mark as Paid")}));
    // Shown once: it left the list, on the disk too.
    EXPECT_EQ(ids(agent->pending(kAccount)), QStringList{QStringLiteral("pennrook.reminder.due.b2")});
    startAgent();
    EXPECT_EQ(ids(agent->pending(kAccount)), QStringList{QStringLiteral("pennrook.reminder.due.b2")});
}

TEST_F(ReminderAgentTest, TimesMissedWhileOffOrAsleepAreShownOnceWhenRecentAndDroppedWhenOld)
{
    replace(kAccount, {},
            {reminder(QStringLiteral("recent"), kStart.addSecs(3 * 3600)), reminder(QStringLiteral("old"), kStart.addSecs(2 * 3600)),
             reminder(QStringLiteral("ahead"), kStart.addSecs(12 * 3600))});
    // Off: the agent starts again 8 h 1 min later: "recent" is 5 h 1 min late, "old" 6 h 1 min.
    agent.reset();
    timers.sleep(std::chrono::minutes(8 * 60 + 1));
    startAgent();
    ASSERT_TRUE(waitShown(1));
    QTest::qWait(50);
    ASSERT_EQ(server->shown.size(), 1);
    EXPECT_EQ(server->shown.first().summary, QStringLiteral("recent"));
    EXPECT_EQ(ids(agent->pending(kAccount)), QStringList{QStringLiteral("ahead")});

    // Asleep: the wall clock jumps past "ahead" by two hours while no timer runs; waking shows it.
    FakeLogind logind(bus.connect(QStringLiteral("logind")));
    ASSERT_TRUE(logind.publish());
    agent->watchSleep(agentBus);
    timers.sleep(std::chrono::hours(6));
    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    ASSERT_TRUE(waitShown(2));
    EXPECT_TRUE(agent->pending(kAccount).isEmpty());

    // Without the wake-up signal, the periodic look at the wall clock finds a missed one.
    replace(kAccount, {}, {reminder(QStringLiteral("later"), timers.now().addSecs(3600))});
    timers.sleep(std::chrono::hours(2));
    timers.steady.advance(ReminderAgent::kLongestWait);
    ASSERT_TRUE(waitShown(3));
}

TEST_F(ReminderAgentTest, ASecondAgentShowsNothingAndLeavesTheFilesAloneWhileTheFirstHoldsTheName)
{
    // Due now on the disk, under the running agent: a second one started beside it (the desktop's
    // autostart and the service manager both start one) finds the name taken before anything else.
    ASSERT_TRUE(ReminderStore(folder()).save(kAccount, {reminder(QStringLiteral("due-now"), kStart)}));
    QDBusConnection secondBus = bus.connect(QStringLiteral("second-agent"));
    DesktopNotifications secondNotifications(secondBus, QStringLiteral("Pennrook"), QString(), timers);
    ReminderAgent second(secondBus, secondNotifications, timers, ReminderStore(folder()));
    EXPECT_FALSE(second.start());
    QTest::qWait(200);
    EXPECT_TRUE(server->shown.isEmpty());
    EXPECT_TRUE(second.pending(kAccount).isEmpty());
    EXPECT_EQ(ids(ReminderStore(folder()).loadAll().value(kAccount)), QStringList{QStringLiteral("due-now")});
}

TEST_F(ReminderAgentTest, ReplacesAndRemovesByIdAndPrefixWithinOneAccount)
{
    const QDateTime at = kStart.addDays(1);
    replace(kAccount, {},
            {reminder(QStringLiteral("pennrook.reminder.weekly"), at), reminder(QStringLiteral("pennrook.event.goal|g"), at),
             reminder(QStringLiteral("pennrook.snooze.pennrook.reminder.due.b1"), at),
             reminder(QStringLiteral("pennrook.dailyTransactionReminder"), at)});
    replace(QStringLiteral("other"), {}, {reminder(QStringLiteral("pennrook.reminder.weekly"), at)});

    AgentRequest moved = reminder(QStringLiteral("pennrook.event.goal|g"), at.addDays(1));
    replace(kAccount, {QStringLiteral("pennrook.reminder."), QStringLiteral("pennrook.dailyTransactionReminder")},
            {reminder(QStringLiteral("pennrook.reminder.due.b1"), at), moved});
    const auto kept = agent->pending(kAccount);
    EXPECT_EQ(ids(kept), (QStringList{QStringLiteral("pennrook.snooze.pennrook.reminder.due.b1"),
                                      QStringLiteral("pennrook.reminder.due.b1"), QStringLiteral("pennrook.event.goal|g")}));
    EXPECT_EQ(kept.last(), moved);
    EXPECT_EQ(ids(agent->pending(QStringLiteral("other"))), QStringList{QStringLiteral("pennrook.reminder.weekly")});

    call(QStringLiteral("Remove"), {kAccount, QStringList{QStringLiteral("pennrook.event.goal|g")},
                                    QStringList{QStringLiteral("pennrook.snooze.")}});
    EXPECT_EQ(ids(agent->pending(kAccount)), QStringList{QStringLiteral("pennrook.reminder.due.b1")});
    const QDBusMessage listed = call(QStringLiteral("Pending"), {kAccount});
    ASSERT_EQ(listed.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(listed.arguments().size(), 1);
}

TEST_F(ReminderAgentTest, ClearingAnAccountDropsItsPendingAndWithdrawsWhatItShows)
{
    replace(kAccount, {}, {reminder(QStringLiteral("now"), kStart), reminder(QStringLiteral("later"), kStart.addDays(1))});
    replace(QStringLiteral("other"), {}, {reminder(QStringLiteral("theirs"), kStart.addDays(1))});
    ASSERT_TRUE(waitShown(1));
    const uint shown = server->shown.first().id;

    call(QStringLiteral("Clear"), {kAccount});
    EXPECT_TRUE(agent->pending(kAccount).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ReminderStore(folder()).pathFor(kAccount)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->closeRequests.isEmpty(); }, 20000));
    EXPECT_EQ(server->closeRequests, QList<uint>{shown});
    EXPECT_EQ(ids(agent->pending(QStringLiteral("other"))), QStringList{QStringLiteral("theirs")});

    call(QStringLiteral("Clear"), {QString()});
    EXPECT_TRUE(agent->pending(QStringLiteral("other")).isEmpty());
}

TEST_F(ReminderAgentTest, AClickReachesTheApplicationOnlyFromTheServerAndForWhatTheAgentShowed)
{
    FakeApp app(bus.connect(QStringLiteral("app")));
    ASSERT_TRUE(app.publish());
    replace(kAccount, {}, {reminder(QStringLiteral("pennrook.reminder.due.b1"), kStart)});
    ASSERT_TRUE(waitShown(1));
    const uint ours = server->shown.first().id;

    // Another program on the bus claims the click; the server reports a number the agent never got.
    QDBusConnection rogue = bus.connect(QStringLiteral("rogue"));
    QDBusMessage fake = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                   QStringLiteral("org.freedesktop.Notifications"),
                                                   QStringLiteral("ActionInvoked"));
    fake << ours << QStringLiteral("pennrook.markPaid");
    ASSERT_TRUE(rogue.send(fake));
    server->invoke(ours + 7, QStringLiteral("pennrook.markPaid"), false);
    QTest::qWait(300);
    EXPECT_TRUE(app.calls.isEmpty());

    server->invoke(ours, QStringLiteral("pennrook.markPaid"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.calls.isEmpty(); }, 20000));
    ASSERT_EQ(app.calls.size(), 1);
    const FakeApp::Call& click = app.calls.first();
    EXPECT_EQ(click.account, kAccount);
    EXPECT_EQ(click.action, QStringLiteral("pennrook.markPaid"));
    const auto request = AgentRequest::fromMap(click.request);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->id, QStringLiteral("pennrook.reminder.due.b1"));
    EXPECT_EQ(request->pay, QStringLiteral("bill:b1"));
    EXPECT_EQ(request->fireAt, kStart);
}

TEST_F(ReminderAgentTest, AFileThatCannotBeReadIsSetAsideAndAStorageFailureIsAnsweredAsOne)
{
    QDir().mkpath(folder());
    const QString file = ReminderStore(folder()).pathFor(kAccount);
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{not json");
    broken.close();
    startAgent();
    EXPECT_TRUE(agent->pending(kAccount).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));
    const auto folderEntries = [this] { return QDir(folder()).entryList(QDir::Files, QDir::Name); };
    const QStringList aside = folderEntries();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(aside.first().contains(QStringLiteral(".unreadable-"))) << aside.first().toStdString();
    // The copy set aside is never read again: later starts leave it as it is, name and all.
    startAgent();
    startAgent();
    EXPECT_EQ(folderEntries(), aside);

    // No folder can be made where a file stands: the caller hears of it and nothing changed.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QList<QVariantMap> maps{reminder(QStringLiteral("x"), kStart.addDays(1)).toMap()};
    const QDBusMessage reply = call(QStringLiteral("Replace"), {kAccount, QStringList{}, QVariant::fromValue(maps)});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.pennrook.Reminders1.Error.Storage"));
    EXPECT_TRUE(agent->pending(kAccount).isEmpty());
}

}  // namespace reminderAgentTest

#include "ReminderAgentTest.moc"
