/*
 * Small hand-built documents are turned into budget, limit, installment and goal moments, whose
 * keys, wording, routes and delivery times are checked. A document first goes through eventsOf,
 * which lists the moments that hold on a given day. The notification step then compares that list
 * with a SentEvents ledger and returns both the requests and the ledger for the next run, so
 * chained runs must pass the previous result's sent along. The last test keeps the ledger and the
 * first-seen day in a UserDefaults file under an account name.
 */
#include "model/reminders/ReminderEvents.h"

#include "../TestDocuments.h"
#include "ReminderTestSupport.h"
#include "model/categories/CategoryLabels.h"
#include "platform/UserDefaults.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace reminderEventsTest {

using namespace pennrook::model;
using namespace remindertest;
using reminders::ReminderEvent;
using reminders::SentEvents;

namespace {

const QDate kEventDay(2026, 3, 10);  // 21 days of March left after today

// A monthly food budget of 1,000 with `spent` spent on it this month.
AppData budgetDocument(double spent, const char* month = "2026-03")
{
    AppData d;
    Budget b;
    b.id = QStringLiteral("food-budget");
    b.categoryKey = QStringLiteral("food");
    b.month = QString::fromLatin1(month);
    b.amount = 1'000;
    d.budgets = {b};
    SpendingEntry e;
    e.id = QStringLiteral("lunch");
    e.category = QStringLiteral("food");
    e.amount = spent;
    // The 2nd lies before both days the tests use (10 March and 3 April), so the entry counts as
    // already spent.
    e.date = QString::fromLatin1(month) + QStringLiteral("-02");
    d.spendingEntries = {e};
    return d;
}

// Despite the name of the call inside, the result also holds limit, installment and goal moments.
// No ledger is involved: the same document gives the same list however often it was notified.
QList<ReminderEvent> eventsOf(const AppData& doc, reminders::ReminderPreferences prefs = {}, QDate day = kEventDay)
{
    const Rebuild rebuild(doc, prefs, clockAt(day, 14));
    return reminders::budgetEvents(rebuild.context());
}

// Keeps the order of the events, so comparisons pin the order as well as the content. With
// enabledOnly, moments that are recorded but not shown drop out.
QStringList keysOf(const QList<ReminderEvent>& events, bool enabledOnly = false)
{
    QStringList out;
    for (const ReminderEvent& e : events)
        if (!enabledOnly || e.enabled) out.append(e.key);
    return out;
}

// An empty ledger that has had its first run. A default SentEvents is unseeded and would swallow
// every moment silently, so tests that expect a notice start from this one.
const SentEvents kSeeded{{}, true};

}  // namespace

// Budget moments by the share spent: 80 % shown below 100 %, recorded silently above it.
TEST(ReminderEvents, BudgetThresholds)
{
    // The limits are inclusive: 799 of 1,000 is 79.9 % and gives nothing, 800 gives the 80 key,
    // and exactly 1,000 already gives the 100 key. From there on the 80 key is still listed, after
    // the 100 one, but disabled.
    const struct {
        double spent;
        QStringList keys;
        QStringList shown;
    } cases[] = {
        {799, {}, {}},
        {800, {"budget|2026-03|food|80"}, {"budget|2026-03|food|80"}},
        {1'000, {"budget|2026-03|food|100", "budget|2026-03|food|80"}, {"budget|2026-03|food|100"}},
        {1'200, {"budget|2026-03|food|100", "budget|2026-03|food|80"}, {"budget|2026-03|food|100"}},
    };
    for (const auto& c : cases) {
        const QList<ReminderEvent> events = eventsOf(budgetDocument(c.spent));
        EXPECT_EQ(keysOf(events), c.keys) << c.spent;
        EXPECT_EQ(keysOf(events, true), c.shown) << c.spent;
    }
    const QList<ReminderEvent> warn = eventsOf(budgetDocument(850));
    EXPECT_EQ(warn[0].title, QStringLiteral("food budget is at 85%"));
    // 1,000 less 850 leaves 150, and 31 less 10 gives the 21 days, so today is not counted.
    EXPECT_EQ(warn[0].body, "150 left for the next 21 days.");
    EXPECT_EQ(warn[0].route, "budget");

    reminders::ReminderPreferences hidden;
    hidden.notifications.hideAmounts = true;
    // The budget is exceeded by 200, and the bullets stand in for that amount. Index 0 is the 100
    // % event because it comes before the 80 % one.
    EXPECT_EQ(eventsOf(budgetDocument(1'200), hidden)[0].body, "\u2022\u2022\u2022\u2022\u2022 over this month's budget.");
    // A new month brings new keys for the same budget.
    EXPECT_EQ(keysOf(eventsOf(budgetDocument(900, "2026-04"), {}, {2026, 4, 3})), (QStringList{"budget|2026-04|food|80"}));
}

// The ledger: the first run records what is already true without a word; later runs notify each
// new key once, a switched-off moment is recorded silently and never comes back.
TEST(ReminderEvents, EachMomentNotifiesOnce)
{
    const calendar::Clock afternoon = clockAt(kEventDay, 14);
    // Events and delivery both use 14:00 on the same day, so between runs only the document, the
    // ledger and the preferences vary.
    const auto run = [&](const AppData& doc, const SentEvents& sent, reminders::ReminderPreferences prefs = {}) {
        return reminders::eventNotifications(eventsOf(doc, prefs), sent, afternoon);
    };
    // 900 is 90 %, an enabled moment that would notify on a seeded ledger; here it only lands in
    // the keys.
    const auto first = run(budgetDocument(900), SentEvents{});
    EXPECT_TRUE(first.requests.isEmpty());
    EXPECT_TRUE(first.sent.seeded);
    EXPECT_EQ(first.sent.keys, (QSet<QString>{"budget|2026-03|food|80"}));

    // 50 % to 120 % between two runs: only the exceeded notice.
    const auto jump = run(budgetDocument(1'200), run(budgetDocument(500), SentEvents{}).sent);
    // The run at 500 leaves a seeded ledger without keys. At 1,200 both thresholds are new, but
    // the 80 % event is disabled, so a single request remains.
    ASSERT_EQ(requestIds(jump.requests), (QStringList{"pennrook.event.budget|2026-03|food|100"}));
    EXPECT_EQ(jump.requests[0].fireAt, afternoon.now().addSecs(2));
    EXPECT_EQ(run(budgetDocument(1'200), jump.sent).requests.size(), 0);

    reminders::ReminderPreferences off;
    off.notifications.limitAndBudget = false;
    // Starting from kSeeded matters: on an unseeded ledger the run would be silent anyway and
    // prove nothing about the switch.
    const auto silent = run(budgetDocument(850), kSeeded, off);
    EXPECT_TRUE(silent.requests.isEmpty());
    // Default preferences have the switch on again, but the 80 key is already in silent.sent.
    EXPECT_TRUE(run(budgetDocument(850), silent.sent).requests.isEmpty()) << "switching on brings nothing back";

    // At night the notice waits for 08:00.
    const auto late = reminders::eventNotifications(eventsOf(budgetDocument(850)), kSeeded,
                                                         clockAt(kEventDay, 22, 30));
    // The events were made with a 14:00 clock; the 22:30 clock given to the notification step
    // alone moves the notice to the next morning.
    ASSERT_EQ(late.requests.size(), 1);
    EXPECT_EQ(late.requests[0].fireAt, QDateTime(kEventDay.addDays(1), QTime(8, 0), QTimeZone::utc()));
}

// Limits (one per shared limit, named after the group, routed to its first line), installments and
// goals.
TEST(ReminderEvents, LimitInstallmentAndGoalMoments)
{
    AppData doc;
    CreditLine a = testdocs::line(QStringLiteral("a"), CreditLineType::creditCard, 1'000,
                                  {testdocs::tx(QStringLiteral("t1"), QStringLiteral("2026-03-01"), 850)});
    CreditLine b = testdocs::line(QStringLiteral("b"), CreditLineType::creditCard, 1'000);
    // Both lines draw on one limit of 1,000, so the 850 spent on the first gives one event keyed
    // by the group, not one per line.
    a.sharedLimitGroupId = b.sharedLimitGroupId = QStringLiteral("grp");
    // Half of this limit is used, which is too little for an event.
    CreditLine solo = testdocs::line(QStringLiteral("solo"), CreditLineType::paylater, 100,
                                     {testdocs::tx(QStringLiteral("t2"), QStringLiteral("2026-03-01"), 50)});
    // Fully spent, 10 of 10, yet no event is expected: a debit card has no credit limit to run out
    // of.
    CreditLine debit = testdocs::line(QStringLiteral("debit"), CreditLineType::debitCard, 10,
                                      {testdocs::tx(QStringLiteral("t3"), QStringLiteral("2026-03-01"), 10)});
    doc.creditLines = {a, b, solo, debit};
    doc.sharedLimitGroups = {SharedLimitGroup{QStringLiteral("grp"), QStringLiteral("Family"), 1'000, std::nullopt}};
    Installment paidOff = testdocs::installment(QStringLiteral("tv"), 0);
    paidOff.name = QStringLiteral("TV");
    Installment lastOne = testdocs::installment(QStringLiteral("bike"), 1'000);
    lastOne.name = QStringLiteral("Bike");
    lastOne.totalAmount = 1'000;
    lastOne.monthlyInstallment = 1'000;
    // One payment of 1,000 is left, due on 25 March and so still ahead of the 10th.
    lastOne.remainingMonths = 1;
    lastOne.dueDay = 25;
    lastOne.firstPaymentMonth = QStringLiteral("2026-03");
    doc.installments = {paidOff, lastOne};
    Goal reached;
    reached.id = QStringLiteral("trip");
    reached.name = QStringLiteral("Trip");
    reached.targetAmount = 500;
    reached.currentAmount = 600;
    Goal gone;
    gone.id = QStringLiteral("house");
    gone.targetAmount = 1;
    // The goal's source names an asset the document doesn't hold, so it must not count as reached,
    // even with a target of 1.
    gone.source = GoalSource::asset(QStringLiteral("deleted"));
    doc.goals = {reached, gone};

    const QList<ReminderEvent> events = eventsOf(doc);
    EXPECT_EQ(keysOf(events),
              (QStringList{"limit|grp|2026-03", "installment-done|tv", "installment-last|bike", "goal|trip"}));
    ASSERT_EQ(events.size(), 4);
    EXPECT_EQ(events[0].title, "15% of Family's limit left");
    EXPECT_EQ(events[0].body, "850 used of 1,000.");
    EXPECT_EQ(events[0].route, "card:a");
    EXPECT_EQ(events[1].title, "TV is paid off");
    EXPECT_EQ(events[1].route, "installment:tv");
    EXPECT_EQ(events[2].title, "One payment left on Bike");
    EXPECT_EQ(events[3].body, "You've reached your 500 target.");

    reminders::ReminderPreferences noMilestones;
    noMilestones.notifications.milestones = false;
    // Switching milestones off silences the installment and goal events together; the limit event
    // answers to limitAndBudget and stays.
    EXPECT_EQ(keysOf(eventsOf(doc, noMilestones), true), (QStringList{"limit|grp|2026-03"}));
}

// The ledger and the first-seen day are kept per local account.
TEST(ReminderEvents, LedgerAndFirstSeenPerAccount)
{
    QTemporaryDir dir;
    pennrook::platform::UserDefaults defaults(dir.filePath(QStringLiteral("prefs.json")));
    const SentEvents kept{{"goal|a", "limit|b|2026-03"}, true};
    reminders::writeSentEvents(defaults, QStringLiteral("alice"), kept);
    EXPECT_EQ(reminders::readSentEvents(defaults, QStringLiteral("alice")), kept);
    // An account with nothing stored reads as unseeded, so its next run counts as a first run.
    EXPECT_EQ(reminders::readSentEvents(defaults, QStringLiteral("bob")), SentEvents{});
    // A key without an account suffix; removal has to clear it along with alice's, as the empty
    // key list below shows.
    defaults.setStringList(QStringLiteral("app.pennrook.notifications.sentEvents"), {QStringLiteral("old")});
    reminders::removeSentEvents(defaults);
    EXPECT_EQ(reminders::readSentEvents(defaults, QStringLiteral("alice")), SentEvents{});
    EXPECT_TRUE(defaults.keys().isEmpty());

    const calendar::Clock first = clockAt(kEventDay, 9);
    // Without an account there is no date, and nothing may be stored under an empty name.
    EXPECT_EQ(reminders::firstSeenDate(defaults, QString(), first), std::nullopt);
    EXPECT_TRUE(defaults.keys().isEmpty());
    const auto seen = reminders::firstSeenDate(defaults, QStringLiteral("alice"), first);
    EXPECT_EQ(seen, first.now());
    // The call four days later returns the stored moment instead of its own clock's.
    EXPECT_EQ(reminders::firstSeenDate(defaults, QStringLiteral("alice"), clockAt(kEventDay.addDays(4), 9)), seen);
}

}  // namespace reminderEventsTest
