/*
 * Runs the reminder agent inside the test process against a private bus, a fake notification
 * server and a clock moved by hand. Requests go in through the agent's D-Bus calls, wait in files
 * under a temporary home, reach the fake server when due, and a click there comes back as an
 * Invoke call on a fake application. startAgent() plays a process restart: agent, notifications
 * and connection are rebuilt, so what survives must come from the disk or the server. Messages
 * cross the bus through the Qt event loop, so the tests keep it turning while they wait. The last
 * test instead runs the built program as a child process and takes its bus away.
 */
#include "agent/ReminderAgent.h"

#include "support/FakeLogind.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"
#include "support/TempHome.h"
#include "support/TestPaths.h"
#include "privatebus/HelperProcess.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>
#include <QtTest/QSignalSpy>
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
// Due times are counted from this moment, and it is in UTC so the machine's own time zone cannot
// shift an expected one.
const QDateTime kStart(QDate(2026, 3, 10), QTime(8, 0), QTimeZone::utc());

// Timers whose wall clock can jump ahead without any timer firing: the computer slept, the steady
// clock stood still.
class SleepingTimers final : public Timers {
public:
    // Delays run on the steady clock alone, so sleep() brings no timer nearer to firing.
    std::unique_ptr<TimerHandle> start(std::chrono::milliseconds delay, std::function<void()> fn) override
    {
        return steady.start(delay, std::move(fn));
    }
    // The wall clock is the steady one plus the time slept: after a sleep of 8 h 1 min it reads
    // 16:01 while the steady clock still stands at 08:00.
    QDateTime now() const override { return steady.now().addMSecs(slept); }
    // Sleeps add up; a further 6 h takes the 16:01 above to 22:01.
    void sleep(std::chrono::milliseconds by) { slept += by.count(); }
    // Open to the tests: advancing it moves the timers and the wall clock together, as time does
    // on a computer that is awake.
    ManualTimers steady{kStart};
    qint64 slept = 0;
};

// The application's side of a click: records every Invoke it is sent.
class FakeApp : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.pennrook.Pennrook.Reminders1")
public:
    explicit FakeApp(QDBusConnection bus) : m_bus(std::move(bus)) {}
    // The object is registered before the name, so whoever sees the name on the bus already finds
    // something to call. If the object cannot be registered, the name is not asked for.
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
    // Filled from the event loop, so a test has to let the loop run before it looks here.
    QList<Call> calls;
public Q_SLOTS:
    // The parameter types make up the D-Bus signature (two strings and a map of variants); a
    // caller's message has to match it to arrive here.
    void Invoke(const QString& account, const QString& action, const QVariantMap& request)
    {
        calls.append(Call{account, action, request});
    }

private:
    QDBusConnection m_bus;
};

// The id doubles as the title, so the summary seen by the notification server tells which reminder
// it was. The other fields are the same for every request.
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
    // A flat list of key and label in turn; one more button means appending two strings.
    request.actions = {QStringLiteral("pennrook.markPaid"), QStringLiteral("Mark as Paid")};
    return request;
}

// Keeps the order of the list, so comparing the result also checks the order in which the agent
// holds its requests.
QStringList ids(const QList<AgentRequest>& requests)
{
    QStringList out;
    for (const AgentRequest& r : requests) out.append(r.id);
    return out;
}

// Masks off the file type and keeps the permission bits: 0100600 for a regular file becomes 0600.
// A path that cannot be examined gives 0, which fails a comparison with the expected mode.
unsigned modeOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) return 0;
    return status.st_mode & 0777;
}

// Each test starts with a published notification server and a running agent, both on a bus of its
// own.
class ReminderAgentTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isReady()) << bus.error().toStdString();
        // The server is on the bus before the agent starts, so the agent finds it from its first
        // moment.
        server = std::make_unique<FakeNotificationServer>(bus.connect(QStringLiteral("server")));
        ASSERT_TRUE(server->publish());
        client = bus.connect(QStringLiteral("client"));
        startAgent();
    }

    // A new agent process: the one before it ended, its connection with it.
    void startAgent()
    {
        // The agent goes before the notifications it was built over.
        agent.reset();
        notifications.reset();
        // Lets the old connection close once no copy of it is left. A closed connection gives up
        // its names on the bus, so the next agent can take the agent's name and is seen as a
        // different client. The check skips this on the first start, when no agent has connected
        // yet.
        if (agentBus.isConnected()) QDBusConnection::disconnectFromBus(agentBus.name());
        agentBus = bus.connect(QStringLiteral("agent"));
        notifications = std::make_unique<DesktopNotifications>(agentBus, QStringLiteral("Pennrook"), QString(), timers);
        agent = std::make_unique<ReminderAgent>(agentBus, *notifications, timers, ReminderStore(folder()));
        // Before the start: an answer already there lets the take-over end within it.
        tookOver = std::make_unique<QSignalSpy>(agent.get(), &ReminderAgent::tookOver);
        // False would mean that the name is still held, as the test with two agents shows.
        ASSERT_TRUE(agent->start());
    }

    // The agent started last has taken over what the one before it showed.
    bool waitTookOver() { return !tookOver->isEmpty() || tookOver->wait(20000); }

    // The tests build their own ReminderStore on the same folder, to find the agent's files or to
    // plant one behind its back.
    QString folder() const { return home.dataHome() + QStringLiteral("/pennrook-reminders"); }

    // A call as the application makes it, over the bus.
    QDBusMessage call(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.pennrook.Reminders"),
                                                              QStringLiteral("/org/pennrook/Reminders"),
                                                              QStringLiteral("org.pennrook.Reminders1"), method);
        message.setArguments(arguments);
        // The agent lives in this same thread, so a blocking call would stop the event loop that
        // has to produce the answer. An error comes back as a message too; the caller tells it by
        // its type.
        QDBusPendingCall pending = client.asyncCall(message, 20000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 20000));
        return pending.reply();
    }

    // Pending requests of the account whose id starts with one of the prefixes are dropped, and a
    // request with an id already pending takes the older one's place. With no prefixes the call
    // adds or replaces by id alone.
    void replace(const QString& account, const QStringList& prefixes, const QList<AgentRequest>& requests)
    {
        QList<QVariantMap> maps;
        for (const AgentRequest& r : requests) maps.append(r.toMap());
        // Wrapped with its own type, the list travels as an array of maps; a plain list of
        // variants would have another D-Bus signature.
        const QDBusMessage reply = call(QStringLiteral("Replace"), {account, prefixes, QVariant::fromValue(maps)});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // Counts what was shown since the server was made, so a test waits for 1, then 2, then 3. It
    // is satisfied by more than n, so "no more than n" needs a check of its own.
    bool waitShown(qsizetype n) { return QTest::qWaitFor([&] { return server->shown.size() >= n; }, 20000); }

    // Members are destroyed in reverse order: the spy and the agent go first, then the
    // notifications, the server and the timers, and the bus last.
    PrivateBus bus;
    QDBusConnection client{QString()};
    QDBusConnection agentBus{QString()};
    SleepingTimers timers;
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<DesktopNotifications> notifications;
    std::unique_ptr<ReminderAgent> agent;
    std::unique_ptr<QSignalSpy> tookOver;
};

}  // namespace

TEST_F(ReminderAgentTest, RequestsHandedOverSurviveARestartInAnOwnerOnlyFileAndFireAtTheirTime)
{
    // Handed over with the later one first, to show that the order of arrival does not decide the
    // order of the list.
    replace(kAccount, {},
            {reminder(QStringLiteral("pennrook.reminder.due.b2"), kStart.addSecs(2 * 3600)),
             reminder(QStringLiteral("pennrook.reminder.due.b1"), kStart.addSecs(3600))});
    const QString file = ReminderStore(folder()).pathFor(kAccount);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(folder()), 0700u);

    startAgent();
    // Read back from the disk by a new agent and listed by due time: b1 at 09:00 comes before b2
    // at 10:00.
    EXPECT_EQ(ids(agent->pending(kAccount)),
              (QStringList{QStringLiteral("pennrook.reminder.due.b1"), QStringLiteral("pennrook.reminder.due.b2")}));
    // The clock reads 08:59, a minute short. The real wait after it gives a notification sent too
    // early the time to cross the bus and be noticed.
    timers.steady.advance(std::chrono::minutes(59));
    QTest::qWait(50);
    EXPECT_TRUE(server->shown.isEmpty());

    // Exactly 09:00: a reminder is due at its time, not just after it.
    timers.steady.advance(std::chrono::minutes(1));
    ASSERT_TRUE(waitShown(1));
    const auto& shown = server->shown.first();
    EXPECT_EQ(shown.summary, QStringLiteral("pennrook.reminder.due.b1"));
    EXPECT_EQ(shown.body, QStringLiteral("Rp 450.000"));
    // The agent puts a "default" action in front of the request's own; servers report that key
    // when the notification itself is clicked rather than a button.
    EXPECT_EQ(shown.actions, (QStringList{QStringLiteral("default"), QString(), QStringLiteral("pennrook.markPaid"),
                                          QStringLiteral("Mark as Paid")}));
    // Shown once: it left the list, on the disk too.
    EXPECT_EQ(ids(agent->pending(kAccount)), QStringList{QStringLiteral("pennrook.reminder.due.b2")});
    // The new agent knows only what the file says, so b1 would be back here if showing it had
    // changed the list in memory alone.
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
    // The clock now reads 16:01, with "recent" due at 11:00, "old" at 10:00 and "ahead" at 20:00.
    timers.sleep(std::chrono::minutes(8 * 60 + 1));
    startAgent();
    ASSERT_TRUE(waitShown(1));
    // waitShown(1) returns at the first notification; a wrong second one gets a moment to arrive
    // before the exact count.
    QTest::qWait(50);
    ASSERT_EQ(server->shown.size(), 1);
    EXPECT_EQ(server->shown.first().summary, QStringLiteral("recent"));
    EXPECT_EQ(ids(agent->pending(kAccount)), QStringList{QStringLiteral("ahead")});

    // Asleep: the wall clock jumps past "ahead" by two hours while no timer runs; waking shows it.
    FakeLogind logind(bus.connect(QStringLiteral("logind")));
    ASSERT_TRUE(logind.publish());
    // The fake logind publishes on the same private bus, so the agent's own connection can hear
    // its signals.
    agent->watchSleep(agentBus);
    // Moves the clock from 16:01 to 22:01 before the signals are sent, so it has already jumped
    // when the agent hears of the waking.
    timers.sleep(std::chrono::hours(6));
    // True announces the sleep and false the waking.
    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    ASSERT_TRUE(waitShown(2));
    EXPECT_TRUE(agent->pending(kAccount).isEmpty());

    // Without the wake-up signal, the periodic look at the wall clock finds a missed one.
    replace(kAccount, {}, {reminder(QStringLiteral("later"), timers.now().addSecs(3600))});
    // "later" is due at 23:01 and the jump puts the clock at 00:01. Sleeping moved no timer, so
    // steady time has to pass before the agent looks again, and kLongestWait is enough for that.
    timers.sleep(std::chrono::hours(2));
    timers.steady.advance(ReminderAgent::kLongestWait);
    ASSERT_TRUE(waitShown(3));
}

TEST_F(ReminderAgentTest, ASecondAgentShowsNothingAndLeavesTheFilesAloneWhileTheFirstHoldsTheName)
{
    // Due now on the disk, under the running agent: a second one started beside it (the desktop's
    // autostart and the service manager both start one) finds the name taken before anything else.
    ASSERT_TRUE(ReminderStore(folder()).save(kAccount, {reminder(QStringLiteral("due-now"), kStart)}));
    // A connection of its own, as a second process would have: the bus grants a name to a
    // connection, not to an object.
    QDBusConnection secondBus = bus.connect(QStringLiteral("second-agent"));
    DesktopNotifications secondNotifications(secondBus, QStringLiteral("Pennrook"), QString(), timers);
    ReminderAgent second(secondBus, secondNotifications, timers, ReminderStore(folder()));
    EXPECT_FALSE(second.start());
    // Time for a notification from either agent to arrive. The first read its files when it
    // started, so it does not know of the request saved since.
    QTest::qWait(200);
    EXPECT_TRUE(server->shown.isEmpty());
    // Nothing was loaded, and below the file still lists the request: an agent that is refused the
    // name must not take a due reminder off the list, or it would be lost.
    EXPECT_TRUE(second.pending(kAccount).isEmpty());
    EXPECT_EQ(ids(ReminderStore(folder()).loadAll().value(kAccount)), QStringList{QStringLiteral("due-now")});
}

TEST_F(ReminderAgentTest, ReplacesAndRemovesByIdAndPrefixWithinOneAccount)
{
    // A day ahead, so nothing comes due while the lists are compared.
    const QDateTime at = kStart.addDays(1);
    replace(kAccount, {},
            {reminder(QStringLiteral("pennrook.reminder.weekly"), at), reminder(QStringLiteral("pennrook.event.goal|g"), at),
             reminder(QStringLiteral("pennrook.snooze.pennrook.reminder.due.b1"), at),
             reminder(QStringLiteral("pennrook.dailyTransactionReminder"), at)});
    // The same id under another account, to show that the prefixes used next stay within their
    // own.
    replace(QStringLiteral("other"), {}, {reminder(QStringLiteral("pennrook.reminder.weekly"), at)});

    // Neither prefix covers this id, so the new time can only get in by replacing the request with
    // the same id.
    AgentRequest moved = reminder(QStringLiteral("pennrook.event.goal|g"), at.addDays(1));
    // The prefixes take out the weekly and the daily reminder. The snoozed one has
    // "pennrook.reminder." in the middle of its id but does not start with it, so it stays.
    replace(kAccount, {QStringLiteral("pennrook.reminder."), QStringLiteral("pennrook.dailyTransactionReminder")},
            {reminder(QStringLiteral("pennrook.reminder.due.b1"), at), moved});
    const auto kept = agent->pending(kAccount);
    // By due time again, and among equal times the kept request stands before the one just added;
    // the moved one is a day later and so comes last.
    EXPECT_EQ(ids(kept), (QStringList{QStringLiteral("pennrook.snooze.pennrook.reminder.due.b1"),
                                      QStringLiteral("pennrook.reminder.due.b1"), QStringLiteral("pennrook.event.goal|g")}));
    // Compares the whole request, so the new time has replaced the old one.
    EXPECT_EQ(kept.last(), moved);
    EXPECT_EQ(ids(agent->pending(QStringLiteral("other"))), QStringList{QStringLiteral("pennrook.reminder.weekly")});

    // Both ways in one call: the goal goes by its full id, the snoozed reminder by a prefix.
    call(QStringLiteral("Remove"), {kAccount, QStringList{QStringLiteral("pennrook.event.goal|g")},
                                    QStringList{QStringLiteral("pennrook.snooze.")}});
    EXPECT_EQ(ids(agent->pending(kAccount)), QStringList{QStringLiteral("pennrook.reminder.due.b1")});
    const QDBusMessage listed = call(QStringLiteral("Pending"), {kAccount});
    ASSERT_EQ(listed.type(), QDBusMessage::ReplyMessage);
    // One argument, which is the list as a whole; this does not count the requests in it.
    EXPECT_EQ(listed.arguments().size(), 1);
}

TEST_F(ReminderAgentTest, ClearingAnAccountDropsItsPendingAndWithdrawsWhatItShows)
{
    // "now" is due at the clock's present time and is shown at once, which leaves one request on
    // screen and one pending for Clear to deal with.
    replace(kAccount, {}, {reminder(QStringLiteral("now"), kStart), reminder(QStringLiteral("later"), kStart.addDays(1))});
    replace(QStringLiteral("other"), {}, {reminder(QStringLiteral("theirs"), kStart.addDays(1))});
    ASSERT_TRUE(waitShown(1));
    const uint shown = server->shown.first().id;

    call(QStringLiteral("Clear"), {kAccount});
    EXPECT_TRUE(agent->pending(kAccount).isEmpty());
    // The account's file is removed, not rewritten as an empty list.
    EXPECT_FALSE(QFileInfo::exists(ReminderStore(folder()).pathFor(kAccount)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->closeRequests.isEmpty(); }, 20000));
    // Exactly one request to close, with the number the server itself gave the notification.
    EXPECT_EQ(server->closeRequests, QList<uint>{shown});
    EXPECT_EQ(ids(agent->pending(QStringLiteral("other"))), QStringList{QStringLiteral("theirs")});

    // Called without an account name, Clear also reaches the accounts that are left.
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
    // Path, interface, signal name and number are all those of a real click; the sender alone
    // differs, so the agent has to go by the sender.
    QDBusMessage fake = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                   QStringLiteral("org.freedesktop.Notifications"),
                                                   QStringLiteral("ActionInvoked"));
    fake << ours << QStringLiteral("pennrook.markPaid");
    ASSERT_TRUE(rogue.send(fake));
    // Here the sender is right and the number is not one the agent holds.
    server->invoke(ours + 7, QStringLiteral("pennrook.markPaid"), false);
    // Both wrong clicks get time to travel to the agent and on to the application before their
    // absence is checked.
    QTest::qWait(300);
    EXPECT_TRUE(app.calls.isEmpty());

    server->invoke(ours, QStringLiteral("pennrook.markPaid"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app.calls.isEmpty(); }, 20000));
    ASSERT_EQ(app.calls.size(), 1);
    const FakeApp::Call& click = app.calls.first();
    EXPECT_EQ(click.account, kAccount);
    EXPECT_EQ(click.action, QStringLiteral("pennrook.markPaid"));
    // The whole request comes back with the click, so the application learns which bill is meant
    // without having kept the request itself.
    const auto request = AgentRequest::fromMap(click.request);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->id, QStringLiteral("pennrook.reminder.due.b1"));
    EXPECT_EQ(request->pay, QStringLiteral("bill:b1"));
    // The due time survives the way into a map, over the bus, through the agent and back.
    EXPECT_EQ(request->fireAt, kStart);
}

// The agent restarts (an update, a crash) while its reminders are on screen. The server tells of a
// click the connection that posted the notification and nobody else, so the new agent posts each
// again in its own place; the clicks, "Remind Me Tomorrow Morning" and "Mark as Paid" alike, then
// reach the application through the agent that runs. A notification answered, or shown by a server
// that has gone, is not brought back.
TEST_F(ReminderAgentTest, AClickOnWhatAnEarlierAgentShowedReachesTheApplicationThroughTheAgentThatRuns)
{
    FakeApp app(bus.connect(QStringLiteral("app")));
    ASSERT_TRUE(app.publish());
    AgentRequest internet = reminder(QStringLiteral("pennrook.reminder.confirm.internet"), kStart);
    // A second pair of key and label, so this reminder has a snooze button and the rent one does
    // not.
    internet.actions += {QStringLiteral("pennrook.snooze"), QStringLiteral("Remind Me Tomorrow Morning")};
    AgentRequest rent = reminder(QStringLiteral("pennrook.reminder.confirm.rent"), kStart);
    replace(kAccount, {}, {internet, rent});
    // Waits for the agent's side, not just for the server to have shown them: the agent must know
    // the numbers before it is stopped, or the next one could not name what it replaces.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications->delivered().size() == 2; }, 20000)) << "the server numbered both";
    // Noted now because startAgent() replaces agentBus, and the new connection gets another unique
    // name.
    const QString firstAgent = agentBus.baseService();
    QHash<QString, uint> numbers;
    QHash<QString, QStringList> actions;
    for (const auto& shown : server->shown) {
        // The summary serves as the key because reminder() uses the id as the title.
        numbers.insert(shown.summary, shown.id);
        actions.insert(shown.summary, shown.actions);
    }

    startAgent();
    ASSERT_TRUE(waitTookOver());
    // Two from the first agent and two posted again; the loop looks at the second pair, at
    // positions 2 and 3.
    ASSERT_EQ(server->shown.size(), 4);
    for (qsizetype i = 2; i < 4; ++i) {
        const auto& again = server->shown.at(i);
        SCOPED_TRACE(again.summary.toStdString());
        EXPECT_EQ(again.replacesId, numbers.value(again.summary)) << "in the earlier one's place";
        // A notification that replaces another keeps its number, so the numbers noted above stay
        // good for the clicks below.
        EXPECT_EQ(again.id, again.replacesId);
        EXPECT_NE(again.client, firstAgent);
        // The server now knows the running agent's connection as the owner, and that is where it
        // will report a click.
        EXPECT_EQ(again.client, agentBus.baseService());
        EXPECT_EQ(again.hints.value(QStringLiteral("suppress-sound")), QVariant(true)) << "it does not ring again";
        EXPECT_EQ(again.actions, actions.value(again.summary));
    }
    // Four were posted but two are open, since each new one took the place of an old one.
    EXPECT_EQ(server->open().size(), 2);

    const struct {
        const char* reminder;
        const char* action;
    } clicks[] = {
        {"pennrook.reminder.confirm.internet", "pennrook.snooze"},
        {"pennrook.reminder.confirm.rent", "pennrook.markPaid"},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.action);
        // Taken before the click, so the wait is for this click's call and not satisfied by the
        // one before it.
        const qsizetype before = app.calls.size();
        server->invoke(numbers.value(QString::fromLatin1(c.reminder)), QString::fromLatin1(c.action));
        ASSERT_TRUE(QTest::qWaitFor([&] { return app.calls.size() > before; }, 20000));
        const FakeApp::Call& call = app.calls.last();
        EXPECT_EQ(call.account, kAccount);
        EXPECT_EQ(call.action, QString::fromLatin1(c.action));
        const auto request = AgentRequest::fromMap(call.request);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->id, QString::fromLatin1(c.reminder));
        EXPECT_EQ(request->pay, QStringLiteral("bill:b1"));
        // Both the first agent's restart and the trip over the bus leave this string exactly as
        // the application wrote it.
        EXPECT_EQ(request->payDue, QStringLiteral("2026-03-20"));
    }

    // Both answered and closed: the next agent has nothing to take over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->open().isEmpty(); }, 20000));
    // The server counts them as closed before the agent has heard of it; the pause lets the agent
    // update its record before it is stopped.
    QTest::qWait(100);
    startAgent();
    ASSERT_TRUE(waitTookOver());
    // Still the four from before, so the answered ones were not posted a third time.
    EXPECT_EQ(server->shown.size(), 4);

    // Shown, then the server goes and another comes: what the first showed went with it.
    replace(kAccount, {}, {reminder(QStringLiteral("pennrook.reminder.due.gas"), kStart)});
    // One, because the two answered earlier no longer count as delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications->delivered().size() == 1; }, 20000));
    // The record has to exist here, or finding it gone at the end would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(ReminderStore(folder()).shownPath()));
    server->unpublish();
    // Numbers given by the first server mean nothing to this one; posting with them could replace
    // some unrelated notification.
    auto other = std::make_unique<FakeNotificationServer>(bus.connect(QStringLiteral("other-server")));
    ASSERT_TRUE(other->publish());
    startAgent();
    ASSERT_TRUE(waitTookOver());
    EXPECT_TRUE(other->shown.isEmpty());
    // With nothing left to take over, the record of shown notifications is removed as well.
    EXPECT_FALSE(QFileInfo::exists(ReminderStore(folder()).shownPath()));
}

TEST_F(ReminderAgentTest, AFileThatCannotBeReadIsSetAsideAndAStorageFailureIsAnsweredAsOne)
{
    // Nothing has been saved in this test yet, so the folder may not exist.
    QDir().mkpath(folder());
    const QString file = ReminderStore(folder()).pathFor(kAccount);
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // JSON that breaks off, under the name the agent looks for; it is read at the next start.
    broken.write("{not json");
    broken.close();
    startAgent();
    EXPECT_TRUE(agent->pending(kAccount).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));
    // Reads the folder anew at each call, sorted by name so that two results can be compared
    // directly.
    const auto folderEntries = [this] { return QDir(folder()).entryList(QDir::Files, QDir::Name); };
    const QStringList aside = folderEntries();
    // One file is left: the broken one was renamed, not copied.
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(aside.first().contains(QStringLiteral(".unreadable-"))) << aside.first().toStdString();
    // The copy set aside is never read again: later starts leave it as it is, name and all.
    startAgent();
    startAgent();
    // If a start took the set-aside copy for an account's file, it would be set aside once more
    // and its name would change.
    EXPECT_EQ(folderEntries(), aside);

    // No folder can be made where a file stands: the caller hears of it and nothing changed.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Called by hand because replace() asserts that the call succeeds.
    QList<QVariantMap> maps{reminder(QStringLiteral("x"), kStart.addDays(1)).toMap()};
    const QDBusMessage reply = call(QStringLiteral("Replace"), {kAccount, QStringList{}, QVariant::fromValue(maps)});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.pennrook.Reminders1.Error.Storage"));
    // The request that could not be stored is not kept in memory either, so the error means that
    // nothing was accepted.
    EXPECT_TRUE(agent->pending(kAccount).isEmpty());
}

// The session ends and its bus goes with it: nothing can reach the agent any more, and it ends at
// once rather than linger until the computer shuts down.
TEST(ReminderAgentProgram, EndsAsSoonAsItsSessionBusGoes)
{
    testsupport::TempHome home;
    auto session = std::make_unique<PrivateBus>();
    ASSERT_TRUE(session->isReady()) << session->error().toStdString();
    // A second connection to the same bus, to watch from outside whether the program has taken its
    // name.
    QDBusConnection look = session->connect(QStringLiteral("look"));
    QProcess agent;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the child at the private bus instead of the one of the session that runs the tests.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), session->address());
    agent.setProcessEnvironment(env);
    // What the program prints goes into the test's own output.
    agent.setProcessChannelMode(QProcess::ForwardedChannels);
    pennrook::privatebus::startsAsHelper(agent);
    agent.start(testsupport::buildDir() + QStringLiteral("/src/pennrook-reminders"), {});
    ASSERT_TRUE(agent.waitForStarted(15000));
    // Asks the bus itself whether the name has an owner. An error or a missing answer counts as
    // no, so the wait around it simply asks again.
    const auto hasAgent = [&] {
        QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                          QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
        ask << QStringLiteral("org.pennrook.Reminders");
        QDBusPendingCall asking = look.asyncCall(ask, 5000);
        return QTest::qWaitFor([&] { return asking.isFinished(); }, 5000) && asking.reply().arguments().value(0).toBool();
    };
    // The bus may go only after the program has settled on it; otherwise this would test a failed
    // start instead.
    ASSERT_TRUE(QTest::qWaitFor(hasAgent, 30000)) << "the agent did not take its name";

    // Destroys the private bus while the program is connected to it.
    session.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return agent.state() == QProcess::NotRunning; }, 10000)) << "still running without its bus";
    // An exit of its own with code 0, as opposed to a crash that would also leave it not running.
    EXPECT_EQ(agent.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(agent.exitCode(), 0);
}

}  // namespace reminderAgentTest

#include "ReminderAgentTest.moc"
