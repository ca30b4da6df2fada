// A household's document holds the partner's records beside the user's own: every notice of a
// partner's record says whose it is, and the pairing itself tells nothing the partner reached before.
#include "model/reminders/ReminderPlan.h"

#include "../TestDocuments.h"
#include "ReminderTestSupport.h"

#include <gtest/gtest.h>

namespace partnerNoticesTest {

using namespace pennrook::model;
using namespace remindertest;
using reminders::SentEvents;

namespace {

const QDate kDay(2026, 3, 10);
const SyncPartnerRef kBob{7, QStringLiteral("bob")};

// One of each record that notices are made of, named `id`, owned by `owner`: a card near its limit
// with a payment, a statement and points coming, a bill, a plan paid off, a plan with one payment
// left and a goal reached.
void addRecords(AppData& doc, const QString& suffix, std::optional<qint64> owner)
{
    CreditLine gold = testdocs::line(QStringLiteral("gold") + suffix, CreditLineType::creditCard, 1'000,
                                     {testdocs::tx(QStringLiteral("t") + suffix, QStringLiteral("2026-03-01"), 850)});
    gold.bankName = QStringLiteral("BCA");
    gold.productName = QStringLiteral("Gold");
    gold.dueDay = 5;
    gold.statementDay = 13;
    gold.pointsProgram = PointsProgram{};
    gold.pointsProgram->manualExpiryDate = QStringLiteral("2026-03-20");
    gold.pointsProgram->manualExpiryAmount = 12'500;
    gold.ownerAccountId = owner;
    doc.creditLines.append(gold);
    Bill rent;
    rent.id = QStringLiteral("rent") + suffix;
    rent.name = QStringLiteral("Rent");
    rent.amount = 900;
    rent.dueDay = 14;
    rent.ownerAccountId = owner;
    doc.bills.append(rent);
    Installment tv = testdocs::installment(QStringLiteral("tv") + suffix, 0);
    tv.name = QStringLiteral("TV");
    tv.ownerAccountId = owner;
    Installment bike = testdocs::installment(QStringLiteral("bike") + suffix, 1'000);
    bike.name = QStringLiteral("Bike");
    bike.totalAmount = bike.monthlyInstallment = 1'000;
    bike.remainingMonths = 1;
    bike.dueDay = 25;
    bike.firstPaymentMonth = QStringLiteral("2026-03");
    bike.ownerAccountId = owner;
    doc.installments += {tv, bike};
    Goal trip;
    trip.id = QStringLiteral("trip") + suffix;
    trip.name = QStringLiteral("Holiday");
    trip.targetAmount = 5'000'000;
    trip.currentAmount = 5'000'000;
    trip.ownerAccountId = owner;
    doc.goals.append(trip);
}

AppData household()
{
    AppData doc;
    addRecords(doc, QString(), std::nullopt);
    addRecords(doc, QStringLiteral("-bob"), kBob.id);
    return doc;
}

reminders::ReminderPlan plan(const AppData& doc, std::optional<SyncPartnerRef> partner, const SentEvents& sent)
{
    reminders::ReminderPreferences prefs = remindersOn(1);
    prefs.notifications.dailyReminder = false;
    prefs.notifications.recaps = false;
    Rebuild rebuild(doc, prefs, clockAt(kDay, 8));
    rebuild.partner = std::move(partner);
    return reminders::planReminders(rebuild.context(), std::nullopt, sent);
}

}  // namespace

// Whatever the notice (a due, a payment check, points, a statement, a limit, a plan, a goal), the
// partner's copy of a record names the partner and the user's own copy names nobody.
TEST(PartnerNotices, EveryNoticeOfAPartnersRecordSaysWhoseItIs)
{
    const reminders::ReminderPlan made = plan(household(), kBob, SentEvents{{QStringLiteral("partner|7")}, true});
    int partners = 0, own = 0;
    for (const reminders::ReminderRequest& r : made.requests) {
        const QString text = r.title + QLatin1Char('\n') + r.body;
        if (r.id.contains(QStringLiteral("-bob"))) {
            ++partners;
            EXPECT_TRUE(text.contains(QStringLiteral("bob"))) << r.id.toStdString() << ": " << text.toStdString();
        } else if (r.id != QStringLiteral("pennrook.reminder.winback")) {
            ++own;
            EXPECT_FALSE(text.contains(QStringLiteral("bob"))) << r.id.toStdString() << ": " << text.toStdString();
        }
    }
    // Every kind of notice came for both copies (the due ones are capped: at least the soonest).
    EXPECT_GE(own, 8);
    EXPECT_EQ(partners, own);

    const auto text = [&](const char* id) -> QString {
        for (const auto& r : made.requests)
            if (r.id == QLatin1String(id)) return r.title + QStringLiteral(" / ") + r.body;
        return QStringLiteral("(no notice %1)").arg(QLatin1String(id));
    };
    EXPECT_EQ(text("pennrook.event.goal|trip-bob"), QStringLiteral("Goal reached: bob's Holiday / bob reached the 5,000,000 target."));
    EXPECT_EQ(text("pennrook.event.goal|trip"), QStringLiteral("Goal reached: Holiday / You've reached your 5,000,000 target."));
    EXPECT_EQ(text("pennrook.event.installment-done|tv-bob"),
              QStringLiteral("bob's TV is paid off / That's one less monthly payment for bob."));
    EXPECT_EQ(text("pennrook.reminder.statement.gold-bob"),
              QStringLiteral("bob's BCA Gold statement closes tomorrow / Anything you buy from the day after tomorrow goes on next month's bill."));
    EXPECT_EQ(text("pennrook.reminder.winback"), QStringLiteral("2 bills due this week / Rent and bob's Rent. Take a look so nothing's late."));

    // Without a partner nothing is marked as anyone's, whatever owner marks the records carry.
    for (const auto& r : plan(household(), std::nullopt, SentEvents{{}, true}).requests)
        EXPECT_FALSE(QString(r.title + r.body).contains(QStringLiteral("bob"))) << r.id.toStdString();
}

// Pairing brings the partner's records, some of them already past their moment: that run records
// them without a word. Later moments of the partner's are told, named; a new pairing (after
// leaving, or with someone else) is again a first sight.
TEST(PartnerNotices, PairingTellsNothingThePartnerReachedBefore)
{
    AppData mine;
    addRecords(mine, QString(), std::nullopt);
    const SentEvents alone = plan(mine, std::nullopt, SentEvents{}).sent;
    ASSERT_TRUE(alone.seeded);
    const auto events = [](const reminders::ReminderPlan& p) {
        QStringList ids;
        for (const auto& r : p.requests)
            if (r.id.startsWith(QStringLiteral("pennrook.event."))) ids.append(r.id);
        return ids;
    };

    const reminders::ReminderPlan paired = plan(household(), kBob, alone);
    EXPECT_EQ(events(paired), QStringList());
    EXPECT_TRUE(paired.sent.keys.contains(QStringLiteral("goal|trip-bob")));
    EXPECT_TRUE(paired.sent.keys.contains(QStringLiteral("partner|7")));

    // Bob reaches a second goal: told, as his.
    AppData later = household();
    Goal car;
    car.id = QStringLiteral("car-bob");
    car.name = QStringLiteral("Car");
    car.targetAmount = 1'000;
    car.currentAmount = 1'000;
    car.ownerAccountId = kBob.id;
    later.goals.append(car);
    const reminders::ReminderPlan reached = plan(later, kBob, paired.sent);
    EXPECT_EQ(events(reached), QStringList{QStringLiteral("pennrook.event.goal|car-bob")});
    EXPECT_EQ(reached.requests.last().title, QStringLiteral("Goal reached: bob's Car"));

    // Leaving forgets whose records were seen; the next pairing is a first sight again.
    AppData another = later;
    Goal boat = car;
    boat.id = QStringLiteral("boat-bob");
    another.goals.append(boat);
    const reminders::ReminderPlan left = plan(mine, std::nullopt, reached.sent);
    EXPECT_FALSE(left.sent.keys.contains(QStringLiteral("partner|7")));
    EXPECT_EQ(events(plan(another, kBob, left.sent)), QStringList());
    const SyncPartnerRef cara{8, QStringLiteral("cara")};
    EXPECT_EQ(events(plan(another, cara, reached.sent)), QStringList());
}

}  // namespace partnerNoticesTest
