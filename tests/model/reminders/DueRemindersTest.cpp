#include "model/reminders/DueReminders.h"

#include "../TestDocuments.h"
#include "model/cards/StatementPayments.h"
#include "ReminderTestSupport.h"

#include <gtest/gtest.h>

namespace dueRemindersTest {

using namespace pennrook::model;
using namespace remindertest;

namespace {

const QDate kDueDay(2026, 3, 10);  // a Tuesday

// A yearly bill due `days` after kDueDay, so any day count within the year can be named.
Bill billIn(qint64 days, const QString& id, double amount = 100'000)
{
    const QDate due = kDueDay.addDays(days);
    Bill b;
    b.id = id;
    b.name = id;
    b.amount = amount;
    b.frequency = BillFrequency::yearly;
    b.dueMonth = due.month();
    b.dueDay = due.day();
    return b;
}

QDateTime utcAt(QDate day, int hour) { return QDateTime(day, QTime(hour, 0), QTimeZone::utc()); }

const reminders::ReminderRequest* findRequest(const QList<reminders::ReminderRequest>& list, const QString& id)
{
    for (const reminders::ReminderRequest& r : list)
        if (r.id == id) return &r;
    return nullptr;
}

}  // namespace

// What one due gives as its reminder and its evening check, under each lead day and hour.
TEST(DueReminders, ReminderAndCheckOfOneDue)
{
    struct Case {
        const char* what;
        qint64 daysLeft;
        qint64 leadDay;
        int hour;
        bool autoDebit;
        std::optional<QDateTime> reminder;  // when the due reminder fires
        std::optional<QDateTime> check;     // when the payment check fires
    };
    const Case cases[] = {
        {"below the lead day: only the check", 2, 3, 8, false, std::nullopt, utcAt({2026, 3, 12}, 19)},
        {"due today, rebuilt before 09:00", 0, 0, 8, false, utcAt(kDueDay, 9), utcAt(kDueDay, 19)},
        {"due today, rebuilt after 09:00", 0, 0, 10, false, std::nullopt, utcAt(kDueDay, 19)},
        {"due today, rebuilt after 19:00", 0, 0, 20, false, std::nullopt, std::nullopt},
        {"at the horizon", 60, 1, 8, false, utcAt(kDueDay.addDays(59), 9), std::nullopt},
        {"past the horizon", 61, 1, 8, false, std::nullopt, std::nullopt},
        {"within the check window", 31, 7, 8, false, utcAt(kDueDay.addDays(24), 9), utcAt(kDueDay.addDays(31), 19)},
        {"debited automatically: no check", 0, 0, 8, true, utcAt(kDueDay, 9), std::nullopt},
    };
    for (const Case& c : cases) {
        AppData doc;
        doc.bills = {billIn(c.daysLeft, QStringLiteral("rent"), 2'500'000)};
        doc.bills[0].autoDebit = c.autoDebit;
        const Rebuild rebuild(doc, remindersOn(c.leadDay), clockAt(kDueDay, c.hour));
        const QList<reminders::ReminderRequest> due = reminders::dueReminders(rebuild.context());
        const QList<reminders::ReminderRequest> checks = reminders::confirmPaidReminders(rebuild.context());
        EXPECT_EQ(due.isEmpty() ? std::nullopt : std::optional(due[0].fireAt), c.reminder) << c.what;
        EXPECT_EQ(checks.isEmpty() ? std::nullopt : std::optional(checks[0].fireAt), c.check) << c.what;
        if (!due.isEmpty()) {
            EXPECT_EQ(due[0].id, "pennrook.reminder.due.rent");
            EXPECT_EQ(due[0].title, "rent");
            EXPECT_EQ(due[0].pay, std::optional<QString>("bill:rent")) << "payable even when debited";
            EXPECT_EQ(due[0].route, "bills");
            EXPECT_EQ(due[0].timeSensitive, c.leadDay == 0) << c.what;
            EXPECT_EQ(due[0].body, c.leadDay == 0 ? QStringLiteral("2,500,000 is due today.")
                                                  : QStringLiteral("2,500,000 is due in %1 %2.")
                                                        .arg(c.leadDay)
                                                        .arg(c.leadDay == 1 ? QStringLiteral("day") : QStringLiteral("days")));
        }
        if (!checks.isEmpty()) {
            EXPECT_EQ(checks[0].id, "pennrook.reminder.confirm.rent");
            EXPECT_EQ(checks[0].title, "rent is due today");
            EXPECT_TRUE(checks[0].payable());
            EXPECT_TRUE(checks[0].timeSensitive);
        }
    }
}

// A card paid ahead of its due day, in any of the ways the app marks it, is asked about no more:
// neither its reminder nor its evening check ("575,000 isn't marked as paid yet") is made, up to and
// on the due day; the day after, the next statement is due and reminded of again.
TEST(DueReminders, ACardMarkedPaidIsNotAskedAboutUntilItsNextStatement)
{
    const QDate marked(2026, 3, 10);
    AppData doc;
    CreditLine visa = testdocs::line(QStringLiteral("visa"), CreditLineType::creditCard, 10'000'000,
                                     {testdocs::tx(QStringLiteral("t1"), QStringLiteral("2026-03-01"), 575'000)});
    visa.dueDay = 20;
    doc.creditLines = {visa};
    const calendar::Clock markedAt = clockAt(marked, 8);
    const pennrook::currency::FxRates rates;
    const auto paidBy = [&](const char* how) -> AppData {
        const QString way = QString::fromLatin1(how);
        if (way == u"reminder") return cards::markCardPaidNow(doc, visa.id, visa, std::nullopt, markedAt);
        if (way == u"inspector")
            return cards::settingStatementPaid(doc, visa.id, std::nullopt, true, statementKey(visa, markedAt), markedAt);
        const cards::StatementPayment payment =
            cards::prepareStatementPayment(visa, std::nullopt, 575'000, QStringLiteral("p1"), QStringLiteral("o1"),
                                           QStringLiteral("Payment"), QStringLiteral("To visa"), markedAt);
        return *cards::payingStatement(doc, payment, rates, markedAt);
    };
    const auto asked = [](const AppData& d, QDate day) {
        const Rebuild rebuild(d, remindersOn(3), clockAt(day, 8));
        QStringList ids = requestIds(reminders::dueReminders(rebuild.context()));
        ids += requestIds(reminders::confirmPaidReminders(rebuild.context()));
        return ids;
    };
    const QStringList both{QStringLiteral("pennrook.reminder.due.visa"), QStringLiteral("pennrook.reminder.confirm.visa")};
    EXPECT_EQ(asked(doc, marked), both) << "unpaid";
    for (const char* how : {"reminder", "inspector", "payment"}) {
        const AppData paid = paidBy(how);
        EXPECT_EQ(asked(paid, marked), QStringList()) << how;
        EXPECT_EQ(asked(paid, {2026, 3, 20}), QStringList()) << how << ", on the due day";
        EXPECT_TRUE(asked(paid, {2026, 3, 21}).contains(QStringLiteral("pennrook.reminder.due.visa")))
            << how << ", the next statement";
    }
}

// 40 dues ahead give the 30 soonest reminders, whatever the stored order, and at most 8 checks.
TEST(DueReminders, CapsKeepTheSoonest)
{
    AppData doc;
    for (int i = 40; i >= 1; --i) doc.bills.append(billIn(i, QStringLiteral("b%1").arg(i, 2, 10, QLatin1Char('0'))));
    const Rebuild rebuild(doc, remindersOn(1), clockAt(kDueDay, 8));
    const QList<reminders::ReminderRequest> due = reminders::dueReminders(rebuild.context());
    ASSERT_EQ(due.size(), reminders::kMaxDueReminders);
    EXPECT_EQ(due.first().id, "pennrook.reminder.due.b01");
    EXPECT_EQ(due.last().id, "pennrook.reminder.due.b30");
    const QList<reminders::ReminderRequest> checks = reminders::confirmPaidReminders(rebuild.context());
    ASSERT_EQ(checks.size(), reminders::kMaxPaymentChecks);
    EXPECT_EQ(checks.last().id, "pennrook.reminder.confirm.b08");
}

// Points expiry 7 and 1 days ahead and the statement closing the day before, with and without
// reminders switched on; amounts masked, points figures never.
TEST(DueReminders, PointsStatementsAndSwitches)
{
    AppData doc;
    CreditLine gold = testdocs::line(QStringLiteral("gold"));
    gold.bankName = QStringLiteral("BCA");
    gold.productName = QStringLiteral("Gold");
    gold.dueDay = 5;
    gold.statementDay = 13;  // closes in 3 days
    gold.pointsProgram = PointsProgram{};
    gold.pointsProgram->manualExpiryDate = QStringLiteral("2026-03-20");  // in 10 days
    gold.pointsProgram->manualExpiryAmount = 12'500;
    CreditLine soon = testdocs::line(QStringLiteral("soon"), CreditLineType::debitCard);
    soon.pointsProgram = PointsProgram{};
    soon.pointsProgram->manualExpiryDate = QStringLiteral("2026-03-15");  // in 5 days: only the 1-day notice
    soon.pointsProgram->manualExpiryAmount = 40;
    CreditLine today = testdocs::line(QStringLiteral("today"));
    today.dueDay = 20;
    today.statementDay = 10;  // closes today: too late
    doc.creditLines = {gold, soon, today};

    reminders::ReminderPreferences prefs = remindersOn(1);
    prefs.notifications.hideAmounts = true;
    const Rebuild on(doc, prefs, clockAt(kDueDay, 8));
    const QList<reminders::ReminderRequest> all = reminders::dueReminders(on.context());
    EXPECT_EQ(requestIds(all), (QStringList{"pennrook.reminder.due.today", "pennrook.reminder.due.gold",
                                            "pennrook.reminder.points.gold.7", "pennrook.reminder.points.gold.1",
                                            "pennrook.reminder.points.soon.1", "pennrook.reminder.statement.gold"}));
    const reminders::ReminderRequest* seven = findRequest(all, QStringLiteral("pennrook.reminder.points.gold.7"));
    ASSERT_TRUE(seven);
    EXPECT_EQ(seven->fireAt, utcAt({2026, 3, 13}, 9));
    EXPECT_EQ(seven->title, "12,500 BCA points expire in 7 days");
    EXPECT_EQ(seven->route, "rewards");
    EXPECT_FALSE(seven->payable());
    EXPECT_EQ(findRequest(all, QStringLiteral("pennrook.reminder.points.soon.1"))->fireAt, utcAt({2026, 3, 14}, 9));
    const reminders::ReminderRequest* statement = findRequest(all, QStringLiteral("pennrook.reminder.statement.gold"));
    EXPECT_EQ(statement->fireAt, utcAt({2026, 3, 12}, 9));
    EXPECT_EQ(statement->title, "BCA Gold statement closes tomorrow");
    EXPECT_EQ(statement->route, "card:gold");
    EXPECT_EQ(findRequest(all, QStringLiteral("pennrook.reminder.due.gold"))->body,
              QStringLiteral("\u2022\u2022\u2022\u2022\u2022 is due in 1 day."));

    // Reminders off: the statement notice stays while its own switch is on; the checks too.
    prefs.reminders.isEnabled = false;
    const Rebuild off(doc, prefs, clockAt(kDueDay, 8));
    EXPECT_EQ(requestIds(reminders::dueReminders(off.context())), (QStringList{"pennrook.reminder.statement.gold"}));
    prefs.notifications.statementClosing = false;
    const Rebuild quiet(doc, prefs, clockAt(kDueDay, 8));
    EXPECT_TRUE(reminders::dueReminders(quiet.context()).isEmpty());
}

// Day counts and hours are the user's own: today is the zone's day, and 09:00 and 19:00 stay on
// the wall clock across a daylight-saving change.
TEST(DueReminders, TimesInTheUsersZone)
{
    const struct {
        const char* what;
        calendar::Clock clock;
        QDate due;
        QDateTime reminder;
        QDateTime check;
    } cases[] = {
        // 23:30 UTC on the 9th is already the morning of the 10th in Jakarta.
        {"a zone ahead of UTC", calendar::Clock::fixed(utcAt({2026, 3, 9}, 23).addSecs(1800), QTimeZone("Asia/Jakarta")),
         {2026, 3, 12}, utcAt({2026, 3, 11}, 2), utcAt({2026, 3, 12}, 12)},
        {"across the spring change", clockAt({2026, 3, 27}, 12, 0, "Europe/Berlin"), {2026, 3, 31},
         utcAt({2026, 3, 30}, 7), utcAt({2026, 3, 31}, 17)},
    };
    for (const auto& c : cases) {
        AppData doc;
        Bill b;
        b.id = b.name = QStringLiteral("gas");
        b.amount = 10;
        b.dueDay = c.due.day();
        doc.bills = {b};
        const Rebuild rebuild(doc, remindersOn(1), c.clock);
        const QList<reminders::ReminderRequest> due = reminders::dueReminders(rebuild.context());
        const QList<reminders::ReminderRequest> checks = reminders::confirmPaidReminders(rebuild.context());
        ASSERT_EQ(due.size(), 1) << c.what;
        ASSERT_EQ(checks.size(), 1) << c.what;
        EXPECT_EQ(due[0].fireAt, c.reminder) << c.what;
        EXPECT_EQ(checks[0].fireAt, c.check) << c.what;
    }
}

// Where a click leads and what "mark paid" marks, for each kind of item id.
TEST(DueReminders, RouteForEachKindOfItem)
{
    AppData doc;
    CreditLine solo = testdocs::line(QStringLiteral("solo"));
    CreditLine a = testdocs::line(QStringLiteral("a"));
    CreditLine b = testdocs::line(QStringLiteral("b"));
    a.dueDay = 25;
    b.dueDay = 15;  // comes sooner on the 10th
    a.sharedLimitGroupId = b.sharedLimitGroupId = QStringLiteral("grp");
    doc.creditLines = {solo, a, b};
    doc.bills = {billIn(3, QStringLiteral("water"))};
    doc.installments = {testdocs::installment(QStringLiteral("phone"), 10)};
    using R = reminders::ItemRoute;
    const struct {
        const char* id;
        R expected;
    } cases[] = {
        {"solo-annual-fee", {"card:solo", std::nullopt}},
        {"solo", {"card:solo", QStringLiteral("card:solo")}},
        {"grp", {"card:b", QStringLiteral("card:b")}},
        {"water", {"bills", QStringLiteral("bill:water")}},
        {"phone", {"installment:phone", std::nullopt}},
        {"home", {"bills", std::nullopt}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reminders::routeForItem(QString::fromLatin1(c.id), doc, calendar::Clock::atDay(kDueDay)), c.expected) << c.id;

    // An annual fee's reminder opens its card and offers no mark-paid.
    CreditLine fee = solo;
    fee.dueDay = 9;  // paid period open, but the payment is 30 days off
    fee.annualFee = 500;
    fee.annualFeeDueMonth = 3;
    fee.annualFeeDueDay = 12;
    AppData feeDoc;
    feeDoc.creditLines = {fee};
    const Rebuild rebuild(feeDoc, remindersOn(1), clockAt(kDueDay, 8));
    const QList<reminders::ReminderRequest> due = reminders::dueReminders(rebuild.context());
    ASSERT_EQ(due.size(), 2);
    EXPECT_EQ(due[0].id, "pennrook.reminder.due.solo-annual-fee");
    EXPECT_EQ(due[0].route, "card:solo");
    EXPECT_FALSE(due[0].payable());
}

}  // namespace dueRemindersTest
