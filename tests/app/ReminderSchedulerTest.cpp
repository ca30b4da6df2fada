#include "app/ReminderScheduler.h"

#include "ReminderAgentOnBus.h"
#include "app/NotificationResponder.h"
#include "app/ReminderAgentClient.h"
#include "app/ReminderClickService.h"
#include "app/RemotePushService.h"
#include "model/calendar/DueDates.h"
#include "model/document/Goal.h"
#include "platform/UserDefaults.h"

#include "support/Await.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"
#include "support/TempHome.h"

#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusPendingCall>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace reminderSchedulerTest {

using namespace pennrook;
using app::NotificationRoute;
using app::ReminderScheduler;
using platform::AgentRequest;
using platform::ManualTimers;
using testsupport::FakeNotificationServer;
using testsupport::PrivateBus;

namespace {

const QString kAccount = QStringLiteral("local-1");
const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0), QTimeZone::utc());
const model::reminders::SentEvents kSeeded{{}, true};

// A rent bill due in four days and a savings goal already reached (a once-only notice).
model::AppData household(bool withRent = true)
{
    model::AppData doc;
    if (withRent) {
        model::Bill rent;
        rent.id = rent.name = QStringLiteral("rent");
        rent.amount = 900;
        rent.dueDay = 14;
        doc.bills = {rent};
    }
    model::Goal goal;
    goal.id = QStringLiteral("g");
    goal.targetAmount = 1;
    goal.currentAmount = 2;
    doc.goals = {goal};
    return doc;
}

QStringList ids(const QList<AgentRequest>& requests)
{
    QStringList out;
    for (const AgentRequest& r : requests) out.append(r.id);
    out.sort();
    return out;
}

class ReminderSchedulerTest : public testsupport::TempHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isReady()) << bus.error().toStdString();
        server = std::make_unique<FakeNotificationServer>(bus.connect(QStringLiteral("server")));
        ASSERT_TRUE(server->publish());
        appBus = bus.connect(QStringLiteral("app"));
        client = std::make_unique<app::ReminderAgentClient>(appBus);
        scheduler = std::make_unique<ReminderScheduler>(*client, defaults, timers);
        scheduler->setInputs([] {
            return ReminderScheduler::Inputs{{}, {}, model::calendar::Clock::fixed(kNow, QTimeZone::utc()), kAccount, {}, {}};
        });
        model::reminders::ReminderSettings{.isEnabled = true, .leadDay = 1}.write(defaults);
        model::reminders::NotificationPrefs quiet;
        quiet.dailyReminder = false;
        quiet.recaps = false;
        quiet.write(defaults);
        // An account seen here before: its moments already true were recorded on its first rebuild.
        model::reminders::writeSentEvents(defaults, kAccount, kSeeded);
    }

    void startAgent() { ASSERT_TRUE(running.start(bus, agentTimers, home.dataHome() + QStringLiteral("/agent"))); }

    // Lets the debounce run out and waits for the rebuild to end; what it reported.
    std::optional<bool> rebuildNow()
    {
        QSignalSpy rebuilt(scheduler.get(), &ReminderScheduler::rebuilt);
        timers.advance(ReminderScheduler::kDebounce);
        if (!QTest::qWaitFor([&] { return !rebuilt.isEmpty(); }, 20000)) return std::nullopt;
        QTest::qWait(20);
        if (rebuilt.size() != 1) return std::nullopt;
        return rebuilt.first().first().toBool();
    }

    model::reminders::SentEvents ledger() const { return model::reminders::readSentEvents(defaults, kAccount); }

    PrivateBus bus;
    QDBusConnection appBus{QString()};
    platform::UserDefaults defaults{home.path() + QStringLiteral("/defaults.json")};
    ManualTimers timers{kNow};
    ManualTimers agentTimers{kNow};
    std::unique_ptr<FakeNotificationServer> server;
    apptest::ReminderAgentOnBus running;
    std::unique_ptr<agent::ReminderAgent>& agent = running.agent;
    std::unique_ptr<app::ReminderAgentClient> client;
    std::unique_ptr<ReminderScheduler> scheduler;
};

}  // namespace

TEST_F(ReminderSchedulerTest, ABurstMakesOneRebuildOverTheLastDocumentThatReplacesOnlyTheReminders)
{
    startAgent();
    AgentRequest weekly{QStringLiteral("pennrook.reminder.weekly"), kNow.addDays(3), {}, {}, {}, {}, false, {}};
    AgentRequest snoozed{QStringLiteral("pennrook.snooze.pennrook.reminder.due.x"), kNow.addDays(1), {}, {}, {}, {}, false, {}};
    agent->Replace(kAccount, {}, {weekly.toMap(), snoozed.toMap()});

    scheduler->schedule(household(false));
    timers.advance(std::chrono::milliseconds(400));
    scheduler->schedule(household(true));
    EXPECT_EQ(rebuildNow(), true);

    const QList<AgentRequest> pending = agent->pending(kAccount);
    EXPECT_EQ(ids(pending), (QStringList{QStringLiteral("pennrook.event.goal|g"), QStringLiteral("pennrook.reminder.confirm.rent"),
                                         QStringLiteral("pennrook.reminder.due.rent"), QStringLiteral("pennrook.reminder.winback"),
                                         QStringLiteral("pennrook.snooze.pennrook.reminder.due.x")}));
    const auto due = std::find_if(pending.cbegin(), pending.cend(), [](const AgentRequest& r) { return r.id.endsWith(u"due.rent"); });
    ASSERT_NE(due, pending.cend());
    EXPECT_EQ(due->pay, QStringLiteral("bill:rent"));
    EXPECT_EQ(due->actions, ReminderScheduler::payableActions());
    // The goal's notice was handed over, so its moment now counts as told, for this account only.
    EXPECT_EQ(ledger(), (model::reminders::SentEvents{{QStringLiteral("goal|g")}, true}));
    EXPECT_FALSE(model::reminders::readSentEvents(defaults, QStringLiteral("local-2")).seeded);

    // Writing the ledger and the first-seen day is no change of a preference: nothing more runs.
    QSignalSpy again(scheduler.get(), &ReminderScheduler::rebuilt);
    timers.advance(ReminderScheduler::kDebounce);
    QTest::qWait(100);
    EXPECT_TRUE(again.isEmpty());
}

// The partner whose records the document holds reaches the notices, and stays with the document
// for a rebuild that a preference asks for: the first sight of the partner's goal says nothing, the
// next goal of theirs is told as theirs, also after the preference's rebuild.
TEST_F(ReminderSchedulerTest, ThePartnersRecordsAreSeenFirstInSilenceThenToldAsTheirs)
{
    startAgent();
    const model::SyncPartnerRef bob{7, QStringLiteral("bob")};
    model::AppData doc = household(false);
    doc.goals[0].ownerAccountId = bob.id;
    scheduler->schedule(doc, bob);
    EXPECT_EQ(rebuildNow(), true);
    EXPECT_FALSE(ids(agent->pending(kAccount)).contains(QStringLiteral("pennrook.event.goal|g")));

    model::Goal car;
    car.id = QStringLiteral("car");
    car.name = QStringLiteral("Car");
    car.targetAmount = 1;
    car.currentAmount = 2;
    car.ownerAccountId = bob.id;
    doc.goals.append(car);
    scheduler->schedule(doc, bob);
    EXPECT_EQ(rebuildNow(), true);
    const auto title = [&]() -> QString {
        for (const AgentRequest& r : agent->pending(kAccount))
            if (r.id == QStringLiteral("pennrook.event.goal|car")) return r.title + QStringLiteral(" / ") + r.body;
        return QString();
    };
    EXPECT_EQ(title(), QStringLiteral("Goal reached: bob's Car / bob reached the 1 target."));

    // Hiding amounts rebuilds over the same document and partner; the notice, once handed over,
    // is not made again, and nothing of the partner's is told anew.
    model::reminders::NotificationPrefs hidden = model::reminders::NotificationPrefs::read(defaults);
    hidden.hideAmounts = true;
    hidden.write(defaults);
    EXPECT_EQ(rebuildNow(), true);
    EXPECT_TRUE(ledger().keys.contains(QStringLiteral("partner|7")));
    EXPECT_EQ(title(), QStringLiteral("Goal reached: bob's Car / bob reached the 1 target."));
}

TEST_F(ReminderSchedulerTest, TheSentListStaysUnwrittenWhenTheAgentDoesNotTakeTheRequests)
{
    // No agent on the bus, and none that the bus could start.
    scheduler->schedule(household());
    EXPECT_EQ(rebuildNow(), false);
    EXPECT_EQ(ledger(), kSeeded);

    // The next rebuild finds the agent: the goal's notice is not lost.
    startAgent();
    scheduler->schedule(household());
    EXPECT_EQ(rebuildNow(), true);
    EXPECT_TRUE(ids(agent->pending(kAccount)).contains(QStringLiteral("pennrook.event.goal|g")));
    EXPECT_EQ(ledger(), (model::reminders::SentEvents{{QStringLiteral("goal|g")}, true}));
}

// The first start signs nobody out of an agent that is not installed yet: there is nothing to
// clear, and the clear says so without failing. An agent that comes up later with a signed-out
// account's reminders in its files has them withdrawn before the next hand-over.
TEST_F(ReminderSchedulerTest, AClearWithNoAgentHasNothingToClearAndIsMadeBeforeTheNextHandOver)
{
    startAgent();
    AgentRequest old;
    old.id = QStringLiteral("pennrook.due|old");
    old.fireAt = kNow.addDays(2);
    old.title = QStringLiteral("Old account's bill");
    ASSERT_TRUE(testsupport::run(client->replace(QStringLiteral("old-account"), {}, {old})).has_value());
    agent.reset();
    running.notifications.reset();
    QDBusConnection::disconnectFromBus(running.bus.name());

    EXPECT_TRUE(testsupport::run(client->clear(QString())).has_value());  // signed out, no agent
    EXPECT_TRUE(client->clearOwed());

    startAgent();
    ASSERT_EQ(ids(agent->pending(QStringLiteral("old-account"))), QStringList{old.id});  // what its files held
    scheduler->schedule(household());
    EXPECT_EQ(rebuildNow(), true);
    EXPECT_TRUE(agent->pending(QStringLiteral("old-account")).isEmpty());
    EXPECT_FALSE(agent->pending(kAccount).isEmpty());
    EXPECT_FALSE(client->clearOwed());

    // With the agent there, a clear is its answer and nothing is owed.
    EXPECT_TRUE(testsupport::run(client->clear(QString())).has_value());
    EXPECT_FALSE(client->clearOwed());
    EXPECT_TRUE(agent->pending(kAccount).isEmpty());
}

TEST_F(ReminderSchedulerTest, SignOutStopsAWaitingRebuildAndRemovesPendingAndShownReminders)
{
    startAgent();
    scheduler->schedule(household());
    ASSERT_EQ(rebuildNow(), true);
    // The goal's notice shows two seconds later.
    agentTimers.advance(std::chrono::seconds(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->shown.isEmpty(); }, 20000));
    const uint shown = server->shown.first().id;

    scheduler->schedule(household());
    scheduler->reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->pending(kAccount).isEmpty() && !server->closeRequests.isEmpty(); }, 20000));
    EXPECT_EQ(server->closeRequests, QList<uint>{shown});
    EXPECT_EQ(ledger(), model::reminders::SentEvents{});

    QSignalSpy rebuilt(scheduler.get(), &ReminderScheduler::rebuilt);
    timers.advance(ReminderScheduler::kDebounce);
    QTest::qWait(100);
    EXPECT_TRUE(rebuilt.isEmpty());
    EXPECT_TRUE(agent->pending(kAccount).isEmpty());
}

TEST_F(ReminderSchedulerTest, AChangedReminderPreferenceRebuildsOverTheLastDocument)
{
    startAgent();
    scheduler->schedule(household());
    ASSERT_EQ(rebuildNow(), true);
    ASSERT_TRUE(ids(agent->pending(kAccount)).contains(QStringLiteral("pennrook.reminder.confirm.rent")));

    model::reminders::NotificationPrefs prefs = model::reminders::NotificationPrefs::read(defaults);
    prefs.confirmPaid = false;
    prefs.write(defaults);
    EXPECT_EQ(rebuildNow(), true);
    EXPECT_EQ(ids(agent->pending(kAccount)), (QStringList{QStringLiteral("pennrook.event.goal|g"), QStringLiteral("pennrook.reminder.due.rent"),
                                                          QStringLiteral("pennrook.reminder.winback")}));

    // A preference the reminders do not read asks for nothing.
    QSignalSpy rebuilt(scheduler.get(), &ReminderScheduler::rebuilt);
    defaults.setBool(QStringLiteral("app.pennrook.somethingElse"), true);
    timers.advance(ReminderScheduler::kDebounce);
    QTest::qWait(100);
    EXPECT_TRUE(rebuilt.isEmpty());
}

TEST_F(ReminderSchedulerTest, ClicksComeOnlyFromTheAgentAndWaitInTheHandOverOrSnoozeToNineNextMorning)
{
    startAgent();
    ASSERT_TRUE(appBus.registerService(QStringLiteral("org.pennrook.Pennrook")));
    app::ReminderClickService clicks(appBus);
    ASSERT_TRUE(clicks.publish());
    platform::DesktopNotifications ownNotifications(appBus, QStringLiteral("Pennrook"), QString());
    app::RemotePushService push(defaults);
    app::NotificationResponder responder(ownNotifications, push);
    responder.setReminders(scheduler.get());
    QList<std::pair<QString, NotificationRoute>> handedOver;
    responder.setHandOver([&](std::optional<QString> account, NotificationRoute route) {
        handedOver.append({account.value_or(QString()), route});
    });
    QObject::connect(&clicks, &app::ReminderClickService::clicked, &responder, &app::NotificationResponder::onReminderClick);
    QSignalSpy heard(&clicks, &app::ReminderClickService::clicked);
    const auto next = [&] { return handedOver.isEmpty() ? std::pair<QString, NotificationRoute>() : handedOver.takeFirst(); };

    AgentRequest due{QStringLiteral("pennrook.reminder.due.rent"), kNow, QStringLiteral("Rent due"), QStringLiteral("Rp 900"),
                     QStringLiteral("bills"), QStringLiteral("bill:rent"), true, ReminderScheduler::payableActions()};
    // The due it was made for goes to the agent and comes back with its Mark as Paid.
    due.payDue = QStringLiteral("2026-03-10");
    agent->Replace(kAccount, {}, {due.toMap()});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->shown.isEmpty(); }, 20000));
    const uint number = server->shown.first().id;

    // Another program calls the application as if it were the agent.
    QDBusConnection rogue = bus.connect(QStringLiteral("rogue"));
    QDBusMessage spoof = QDBusMessage::createMethodCall(QStringLiteral("org.pennrook.Pennrook"), QStringLiteral("/org/pennrook/Pennrook/Reminders"),
                                                        QStringLiteral("org.pennrook.Pennrook.Reminders1"), QStringLiteral("Invoke"));
    spoof << kAccount << QStringLiteral("pennrook.markPaid") << due.toMap();
    rogue.asyncCall(spoof);
    QTest::qWait(300);
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_TRUE(handedOver.isEmpty());

    // An answered notification is withdrawn, even from a server that would keep it: the next
    // answer comes from the reminder shown again.
    const auto showAgain = [&] {
        const qsizetype before = server->shown.size();
        agent->Replace(kAccount, {}, {due.toMap()});
        EXPECT_TRUE(QTest::qWaitFor([&] { return server->shown.size() > before; }, 20000));
        return server->shown.last().id;
    };
    server->invoke(number, QStringLiteral("pennrook.markPaid"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handedOver.isEmpty(); }, 20000));
    EXPECT_EQ(next(), std::pair(kAccount, NotificationRoute{NotificationRoute::Kind::markPaid, QStringLiteral("bill:rent"),
                                                            QStringLiteral("2026-03-10")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return server->closeRequests.contains(number); }, 20000));

    server->invoke(showAgain(), QStringLiteral("default"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !handedOver.isEmpty(); }, 20000));
    EXPECT_EQ(next(), std::pair(kAccount, NotificationRoute{NotificationRoute::Kind::bills, {}}));

    server->invoke(showAgain(), QStringLiteral("pennrook.snooze"), false);
    const QString snoozedId = QStringLiteral("pennrook.snooze.pennrook.reminder.due.rent");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ids(agent->pending(kAccount)).contains(snoozedId); }, 20000));
    const AgentRequest snoozed = agent->pending(kAccount).constFirst();
    EXPECT_EQ(snoozed.fireAt, QDateTime(QDate(2026, 3, 11), QTime(9, 0), QTimeZone::utc()));
    EXPECT_EQ(snoozed.title, due.title);
    EXPECT_EQ(snoozed.pay, due.pay);
    EXPECT_EQ(snoozed.payDue, due.payDue);
    EXPECT_EQ(snoozed.actions, due.actions);

    // A snooze of another account's reminder, once somebody else is signed in here, does nothing;
    // what the other actions ask is the hand-over's to decide once the account is known.
    responder.onReminderClick(QStringLiteral("local-2"), QStringLiteral("pennrook.snooze"), due);
    QTest::qWait(100);
    EXPECT_FALSE(ids(agent->pending(QStringLiteral("local-2"))).contains(snoozedId));
    EXPECT_TRUE(handedOver.isEmpty());
}

// "Internet is due today", snoozed from its evening check to the next morning, comes back saying
// the bill is overdue: the copy is said from the document for the morning it shows, by the snooze
// when the document is at hand and by every rebuild; once the bill is marked paid it goes.
TEST_F(ReminderSchedulerTest, ASnoozedPaymentCheckSaysHowItStandsWhenItComesBackAndGoesOncePaid)
{
    startAgent();
    model::AppData doc;
    model::Bill internet;
    internet.id = QStringLiteral("internet");
    internet.name = QStringLiteral("Internet");
    internet.amount = 450'000;
    internet.dueDay = 10;  // today
    doc.bills = {internet};
    const AgentRequest check{QStringLiteral("pennrook.reminder.confirm.internet"), QDateTime(QDate(2026, 3, 10), QTime(19, 0), QTimeZone::utc()),
                             QStringLiteral("Internet is due today"), QStringLiteral("450,000 isn't marked as paid yet. Already paid?"),
                             QStringLiteral("bills"), QStringLiteral("bill:internet"), true, ReminderScheduler::payableActions()};
    const QString copyId = QStringLiteral("pennrook.snooze.pennrook.reminder.confirm.internet");
    const auto copy = [&]() -> std::optional<AgentRequest> {
        for (const AgentRequest& r : agent->pending(kAccount))
            if (r.id == copyId) return r;
        return std::nullopt;
    };
    const QDateTime tomorrowMorning(QDate(2026, 3, 11), QTime(9, 0), QTimeZone::utc());
    const auto expectOverdue = [&](const char* when) {
        const auto c = copy();
        ASSERT_TRUE(c) << when;
        EXPECT_EQ(c->fireAt, tomorrowMorning) << when;
        EXPECT_EQ(c->title, QStringLiteral("Internet is overdue")) << when;
        const QString due = model::calendar::dayKeyLabel(QStringLiteral("2026-03-10"), model::calendar::Clock::fixed(tomorrowMorning, QTimeZone::utc()));
        EXPECT_EQ(c->body, QStringLiteral("450,000 was due %1 and isn't marked as paid yet. Already paid?").arg(due)) << when;
        EXPECT_TRUE(c->timeSensitive) << when;
        EXPECT_EQ(c->pay, check.pay) << when;
        EXPECT_EQ(c->actions, ReminderScheduler::payableActions()) << when;
    };

    // Clicked while the application is only starting, before any document: the copy goes as it
    // was, and the first rebuild says it anew.
    scheduler->snooze(kAccount, check);
    ASSERT_TRUE(QTest::qWaitFor([&] { return copy().has_value(); }, 20000));
    EXPECT_EQ(copy()->title, check.title);
    scheduler->schedule(doc);
    ASSERT_EQ(rebuildNow(), true);
    expectOverdue("after the rebuild");

    // With the document at hand the snooze says it at once.
    agent->Remove(kAccount, {copyId}, {});
    scheduler->snooze(kAccount, check);
    ASSERT_TRUE(QTest::qWaitFor([&] { return copy().has_value(); }, 20000));
    expectOverdue("snoozed with the document");

    // Marked paid: nothing is left to ask; the next rebuild takes the copy back, and a snooze of it
    // schedules nothing.
    doc.bills[0].paidPeriods = QList<QString>{QStringLiteral("2026-03-10")};
    scheduler->schedule(doc);
    ASSERT_EQ(rebuildNow(), true);
    EXPECT_FALSE(copy().has_value());
    scheduler->snooze(kAccount, check);
    QTest::qWait(200);
    EXPECT_FALSE(copy().has_value());
}

TEST(ReminderRoute, ReminderRoutesLeadWhereTheirValueSaysAndAnythingElseToTheNotificationSettings)
{
    using Kind = NotificationRoute::Kind;
    const struct {
        const char* route;
        NotificationRoute expected;
    } cases[] = {
        {"card:", {Kind::card, {}}},
        {"card:c1", {Kind::card, QStringLiteral("c1")}},
        {"installment:i1", {Kind::installment, QStringLiteral("i1")}},
        {"bills", {Kind::bills, {}}},
        {"scan", {Kind::scanReceipt, {}}},
        {"rewards", {Kind::rewards, {}}},
        {"Bills", {Kind::notifications, {}}},
        {"bill", {Kind::notifications, {}}},
        {"scanReceipt", {Kind::notifications, {}}},
        {"", {Kind::notifications, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::NotificationResponder::reminderRoute(QString::fromLatin1(c.route)), c.expected) << c.route;
}

}  // namespace reminderSchedulerTest
