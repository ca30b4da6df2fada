// Months of an instalment plan ticked in any order: each month reads paid by its own tick only, and
// every reader of the plan (its rows, the upcoming dues, the due reminders, the milestone notices and
// net worth) agrees with what is still owed.

#include "model/loans/InstallmentSchedule.h"

#include "../reminders/ReminderTestSupport.h"
#include "../statistics/StatsTestRows.h"
#include "model/assets/NetWorth.h"
#include "model/bills/BillsLoanPayment.h"
#include "model/calendar/DueDates.h"
#include "model/loans/LoanNextDue.h"
#include "model/loans/LoanTexts.h"
#include "model/reminders/DueReminders.h"
#include "model/reminders/ReminderEvents.h"
#include "model/statistics/StatsFigures.h"

#include <gtest/gtest.h>

namespace installmentTicksTest {

using namespace pennrook::model;
using namespace remindertest;

namespace {

// The 20th of February 2025: the plan's months fall on the 10th from January, so January and
// February are past, March's reminder is ahead, and May's lies beyond the reminders' horizon.
const calendar::Clock kClock = clockAt(QDate(2025, 2, 20), 12);
const QString kStamp = QStringLiteral("2025-02-20T12:00:00Z");

Installment phonePlan(double remaining)
{
    Installment i;
    i.id = QStringLiteral("phone");
    i.name = QStringLiteral("Phone");
    i.totalAmount = 12'000'000;
    i.remainingBalance = remaining;
    i.remainingMonths = qint64(remaining / 1'000'000);
    i.monthlyInstallment = 1'000'000;
    i.dueDay = 10;
    i.firstPaymentMonth = QStringLiteral("2025-01");
    return i;
}

// Month n ticked (n > 0) or unticked (n < 0), as the detail's button does it: from the row shown.
AppData toggled(const AppData& doc, int n)
{
    const auto rows = loans::installmentMonthlyRows(doc.installments.first(), kClock);
    const loans::InstallmentMonthlyRow shown = rows.at(std::abs(n) - 1);
    EXPECT_EQ(shown.paid, n < 0) << "month " << std::abs(n) << " is not as the step expects";
    const auto changed = loans::setInstallmentRowsPaid(shown, QStringLiteral("phone"), doc, kStamp, {}, kClock);
    EXPECT_TRUE(changed) << "month " << std::abs(n) << " could not be changed";
    return changed ? *changed : doc;
}

QString monthsRead(const QList<loans::InstallmentMonthlyRow>& rows)
{
    // "P" paid by a tick, "i" paid before tracking began, "." unpaid.
    QString out;
    for (const auto& r : rows) out += !r.paid ? u'.' : r.impliedPaid ? u'i' : u'P';
    return out;
}

}  // namespace

TEST(InstallmentTicks, EveryReaderAgreesWithTheMonthsTicked)
{
    struct Case {
        const char* name;
        double remaining;  // when the plan was made
        QList<int> steps;
        const char* months;            // as the rows read, month 1 first
        double owed;                   // the remaining balance, and the plan's part of net worth
        const char* due;               // the upcoming due's day, "" for none
        const char* reminderAt;        // the due reminder's moment (an overdue one's the next morning), "" for none
        const char* notice;            // the milestone notice, "" for none
    };
    const Case cases[] = {
        {"in order", 12'000'000, {1, 2}, "PP..........", 10'000'000, "2025-03-10", "2025-03-09T09:00:00Z", ""},
        {"out of order", 12'000'000, {1, 3}, "P.P.........", 10'000'000, "2025-02-10", "2025-02-21T09:00:00Z", ""},
        {"a later month alone", 12'000'000, {4}, "...P........", 11'000'000, "2025-01-10", "2025-02-21T09:00:00Z", ""},
        {"an untick", 12'000'000, {1, 2, 3, -1}, ".PP.........", 10'000'000, "2025-01-10", "2025-02-21T09:00:00Z", ""},
        {"every month but March", 12'000'000, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "PP.PPPPPPPPP", 1'000'000, "2025-03-10",
         "2025-03-09T09:00:00Z", "installment-last|phone"},
        {"every month", 12'000'000, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, "PPPPPPPPPPPP", 0, "", "",
         "installment-done|phone"},
        {"every month, the last unticked", 12'000'000, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -12}, "PPPPPPPPPPP.", 1'000'000,
         "2025-12-10", "", "installment-last|phone"},
        {"part-paid, ticked in order", 10'000'000, {3}, "iiP.........", 9'000'000, "2025-04-10", "2025-04-09T09:00:00Z", ""},
        {"part-paid, a month skipped", 10'000'000, {4}, "ii.P........", 9'000'000, "2025-03-10", "2025-03-09T09:00:00Z", ""},
        {"part-paid, ticked and unticked", 10'000'000, {4, 3, -4}, "iiP.........", 9'000'000, "2025-04-10", "2025-04-09T09:00:00Z",
         ""},
        {"part-paid, the rest ticked", 10'000'000, {12, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "iiPPPPPPPPPP", 0, "", "",
         "installment-done|phone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData doc;
        doc.installments = {phonePlan(c.remaining)};
        for (const int step : c.steps) doc = toggled(doc, step);
        const Installment& plan = doc.installments.first();

        const auto rows = loans::installmentMonthlyRows(plan, kClock);
        EXPECT_EQ(monthsRead(rows), QString::fromLatin1(c.months));
        // Every month that reads unpaid is what is owed, and it is what net worth counts.
        double unpaid = 0;
        for (const auto& r : rows) unpaid += r.paid ? 0 : r.amount;
        EXPECT_EQ(unpaid, c.owed);
        EXPECT_EQ(plan.remainingBalance, c.owed);
        EXPECT_EQ(plan.remainingMonths, qint64(c.owed / 1'000'000));
        EXPECT_EQ(assets::installmentDebt(doc), c.owed);
        // A month that reads unpaid can be ticked; one paid by a tick can be unticked.
        for (const auto& r : rows)
            EXPECT_EQ(loans::setInstallmentRowsPaid(r, plan.id, doc, kStamp, {}, kClock).has_value(), !r.impliedPaid) << r.id.toStdString();

        const Rebuild rebuild(doc, remindersOn(1), kClock);
        QStringList dues;
        for (const auto& item : rebuild.upcoming)
            if (item.id == plan.id)
                dues.append(calendar::dayKey(calendar::addingDays(kClock.today(), item.daysLeft)) + u' ' + QString::number(item.amount, 'f', 0));
        EXPECT_EQ(dues, *c.due ? QStringList{QString::fromLatin1(c.due) + QStringLiteral(" 1000000")} : QStringList{});

        QStringList reminders;
        for (const auto& r : reminders::dueReminders(rebuild.context()))
            if (r.id == reminders::reminderPrefix + QStringLiteral("due.phone")) reminders.append(r.fireAt.toUTC().toString(Qt::ISODate));
        EXPECT_EQ(reminders, *c.reminderAt ? QStringList{QString::fromLatin1(c.reminderAt)} : QStringList{});

        QStringList notices;
        for (const auto& e : reminders::budgetEvents(rebuild.context()))
            if (e.key.startsWith(QStringLiteral("installment"))) notices.append(e.key);
        EXPECT_EQ(notices, *c.notice ? QStringList{QString::fromLatin1(c.notice)} : QStringList{});
    }
}

// The figures a tick moves, made again from the ticks alone: two devices that each ticked another
// month of the same plan have paid both, and a plan that began part-paid keeps what it had paid.
TEST(InstallmentTicks, TheFiguresFollowTheTicksWhereverTheyCameFrom)
{
    struct Case {
        const char* name;
        double remaining;
        QList<int> here, there;  // months each device ticked on the plan as it was
        double owed;
        qint64 months;
    };
    const Case cases[] = {
        {"a month on each", 12'000'000, {1}, {3}, 10'000'000, 10},
        {"the same month on both", 12'000'000, {2}, {2}, 11'000'000, 11},
        {"part-paid, a month on each", 9'000'000, {4}, {6}, 7'000'000, 7},
        {"every month between them", 12'000'000, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, 0, 0},
        {"nothing", 12'000'000, {}, {}, 12'000'000, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData before;
        before.installments = {phonePlan(c.remaining)};
        AppData here = before, there = before;
        for (const int m : c.here) here = toggled(here, m);
        for (const int m : c.there) there = toggled(there, m);
        // Both devices' ticks together, the stored figures as one device left them.
        Installment merged = here.installments.first();
        QList<QString> ticks = merged.schedulePaidIds.value_or(QList<QString>{});
        for (const QString& id : there.installments.first().schedulePaidIds.value_or(QList<QString>{}))
            if (!ticks.contains(id)) ticks.append(id);
        merged.schedulePaidIds = ticks;

        const double paidBefore = loans::installmentPaidBeforeTracking(before.installments.first(), kClock);
        EXPECT_EQ(paidBefore, 12'000'000 - c.remaining);
        const Installment made = loans::installmentWithTickedFigures(merged, paidBefore, kClock);
        EXPECT_EQ(made.remainingBalance, c.owed);
        EXPECT_EQ(made.remainingMonths, c.months);
        // The rule the ticks themselves follow: what each device stored is made again the same way.
        for (const AppData* side : {&here, &there}) {
            const Installment& own = side->installments.first();
            const Installment again = loans::installmentWithTickedFigures(own, paidBefore, kClock);
            EXPECT_EQ(again.remainingBalance, own.remainingBalance);
            EXPECT_EQ(again.remainingMonths, own.remainingMonths);
            EXPECT_EQ(loans::installmentPaidBeforeTracking(own, kClock), paidBefore);
        }
    }
}

// Plans whose weeks are found by walking the schedule (a due day of 0 puts each payment in the
// month before; a year before 1000 is written short) read their ticks as any other.
TEST(InstallmentTicks, ASchedulePastTheUsualDatesReadsItsTicksAlike)
{
    struct Case {
        const char* name;
        qint64 dueDay;
        const char* firstMonth;
    };
    for (const Case& c : {Case{"the usual", 10, "2025-01"}, Case{"due day 0", 0, "2025-01"}, Case{"year 999", 10, "0999-11"}}) {
        SCOPED_TRACE(c.name);
        AppData doc;
        doc.installments = {phonePlan(10'000'000)};
        doc.installments[0].dueDay = c.dueDay;
        doc.installments[0].firstPaymentMonth = QString::fromLatin1(c.firstMonth);
        for (const int step : {4, 6, 7, -6}) doc = toggled(doc, step);
        EXPECT_EQ(monthsRead(loans::installmentMonthlyRows(doc.installments.first(), kClock)), QStringLiteral("ii.P..P....."));
        EXPECT_EQ(doc.installments.first().remainingBalance, 8'000'000);
        EXPECT_EQ(loans::installmentPaidBeforeTracking(doc.installments.first(), kClock), 2'000'000);
    }
}

// A plan entered two years in, without a first payment month: 36 months of 1,000,000, 12 still owed,
// due on the 10th, on the 2nd of January 2027. The 24 months paid before tracking lie before its next
// due (January), which stays where it is through any tick; each tick pays its own month and each
// untick takes back exactly the payment its tick wrote, also after a first payment month is given.
TEST(InstallmentTicks, APlanWithoutAFirstMonthKeepsItsNextDueWhateverIsTicked)
{
    const calendar::Clock clock = clockAt(QDate(2027, 1, 2), 12);
    const QString stamp = QStringLiteral("2027-01-02T12:00:00Z");
    constexpr int kFirstMonthGiven = 0;  // a step: the user gives the plan the first month March 2025
    struct Case {
        const char* name;
        QList<int> steps;              // month n ticked (n > 0) or unticked (n < 0), by position
        QString months;                // as the rows read, month 1 first
        double owed;                   // the remaining balance, and the plan's part of net worth
        const char* due;               // the next due everywhere: rows, upcoming dues, bills, reminders
        const char* reminderAt;        // the due reminder's moment, "" for none
        QStringList payments;          // the payment records spending counts, "date amount"
        double february;               // the statistics' expense of February 2027
        const char* card;              // the card's counter
        bool onBillsPage;              // due by the end of January
    };
    const QString before = QString(24, u'i');
    const Case cases[] = {
        {"nothing ticked", {}, before + QString(12, u'.'), 12'000'000, "2027-01-10", "2027-01-09T09:00:00Z", {}, 0,
         "Month 25 of 36", true},
        {"the next month ticked", {25}, before + u'P' + QString(11, u'.'), 11'000'000, "2027-02-10", "2027-02-09T09:00:00Z",
         {"2027-01-10 1000000"}, 0, "Month 26 of 36", false},
        {"a later month ticked", {26}, before + u'.' + u'P' + QString(10, u'.'), 11'000'000, "2027-01-10", "2027-01-09T09:00:00Z",
         {"2027-02-10 1000000"}, 1'000'000, "Month 25 of 36", true},
        {"a later month ticked and unticked", {26, -26}, before + QString(12, u'.'), 12'000'000, "2027-01-10",
         "2027-01-09T09:00:00Z", {}, 0, "Month 25 of 36", true},
        // March 2025 to February 2028: February 2027 is month 24 now, and 24 months paid before
        // tracking take the plan to February; its untick still removes its payment.
        {"a later month ticked, a first month given, then unticked", {26, kFirstMonthGiven, -24}, before + QString(12, u'.'),
         12'000'000, "2027-03-10", "", {}, 0, "Month 25 of 36", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData doc;
        Installment plan = phonePlan(12'000'000);
        plan.totalAmount = 36'000'000;
        plan.firstPaymentMonth = std::nullopt;
        doc.installments = {plan};
        for (const int step : c.steps) {
            if (step == kFirstMonthGiven) {
                doc.installments[0].firstPaymentMonth = QStringLiteral("2025-03");
                continue;
            }
            const auto rows = loans::installmentMonthlyRows(doc.installments.first(), clock);
            ASSERT_LE(std::abs(step), rows.size());
            const loans::InstallmentMonthlyRow shown = rows.at(std::abs(step) - 1);
            ASSERT_EQ(shown.paid, step < 0) << "month " << std::abs(step);
            const auto changed = loans::setInstallmentRowsPaid(shown, plan.id, doc, stamp, {}, clock);
            ASSERT_TRUE(changed) << "month " << std::abs(step);
            doc = *changed;
        }
        const Installment& now = doc.installments.first();
        const auto rows = loans::installmentMonthlyRows(now, clock);
        ASSERT_EQ(rows.size(), 36);
        EXPECT_EQ(monthsRead(rows), c.months);
        EXPECT_EQ(now.remainingBalance, c.owed);
        EXPECT_EQ(assets::installmentDebt(doc), c.owed);
        EXPECT_EQ(loans::installmentMonthOfText(now, rows, pennrook::locale::AppLanguage::en), QString::fromLatin1(c.card));

        // The one next due, read by every list: the rows, the upcoming dues (and the widget's
        // payments), the bills page.
        const std::optional<loans::LoanNextDue> next = loans::installmentNextDue(now, rows, clock);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->date, QString::fromLatin1(c.due));
        const Rebuild rebuild(doc, remindersOn(1), clock);
        for (const auto& list : {rebuild.upcoming, reminders::upcomingPayments(doc, rebuild.rates, clock)}) {
            QStringList dues;
            for (const auto& item : list)
                if (item.id == plan.id) dues.append(calendar::dayKey(calendar::addingDays(clock.today(), item.daysLeft)));
            EXPECT_EQ(dues, QStringList{QString::fromLatin1(c.due)});
        }
        const loans::LoanRowSources sources{[&](const Mortgage& m) { return loans::mortgageMonthlyRows(m, clock); },
                                            [&](const Installment& i) { return loans::installmentMonthlyRows(i, clock); }};
        const QList<bills::BillsLoanPayment> onBills = bills::BillsLoanPayment::all(doc, sources, clock);
        ASSERT_EQ(onBills.size(), c.onBillsPage ? 1 : 0);
        if (c.onBillsPage) {
            EXPECT_EQ(onBills[0].rowDate, QString::fromLatin1(c.due));
            EXPECT_EQ(onBills[0].installmentRow->id, next->rowId);
        }

        QStringList reminders;
        for (const auto& r : reminders::dueReminders(rebuild.context()))
            if (r.id == reminders::reminderPrefix + QStringLiteral("due.phone")) reminders.append(r.fireAt.toUTC().toString(Qt::ISODate));
        EXPECT_EQ(reminders, *c.reminderAt ? QStringList{QString::fromLatin1(c.reminderAt)} : QStringList{});

        QStringList payments;
        QList<spending::SpendingDisplayEntry> february;
        for (const auto& e : rebuild.spending) {
            if (e.category() == loans::kInstallmentPaymentCategory) payments.append(e.date() + u' ' + QString::number(e.amount, 'f', 0));
            if (e.date().startsWith(QStringLiteral("2027-02"))) february.append(e);
        }
        EXPECT_EQ(payments, c.payments);
        const auto stats = statistics::StatsFigures::build(statistics::StatsPeriod::make(statistics::StatsPeriodKind::month, 1, clock.today()),
                                                           february, {}, doc.creditLines, statsTestRows::context(clock.today()));
        EXPECT_EQ(stats.expense, c.february);
    }
}

// A month ticked when payment keys named a position ("m2", when the schedule began that January)
// is unticked with its payment, though the schedule has moved since.
TEST(InstallmentTicks, AnOlderTickNamedByItsPositionGoesWithItsPayment)
{
    const calendar::Clock clock = clockAt(QDate(2027, 1, 2), 12);
    AppData doc;
    Installment plan = phonePlan(11'000'000);
    plan.totalAmount = 36'000'000;
    plan.firstPaymentMonth = QStringLiteral("2025-01");
    const QList<QString> february = {"2027-02-w1", "2027-02-w2", "2027-02-w3", "2027-02-w4"};
    plan.schedulePaidIds = february;
    plan.schedulePaymentWeeks = QMap<QString, QList<QString>>{{QStringLiteral("installment-phone-m2"), february}};
    doc.installments = {plan};
    SpendingEntry paid;
    paid.id = QStringLiteral("installment-phone-m2");
    paid.category = loans::kInstallmentPaymentCategory;
    paid.amount = 1'000'000;
    paid.date = QStringLiteral("2027-02-10");
    SpendingEntry other = paid;  // another plan's payment, whose id only begins alike
    other.id = QStringLiteral("installment-phone-x-m2");
    doc.spendingEntries = {paid, other};

    const auto rows = loans::installmentMonthlyRows(doc.installments.first(), clock);
    ASSERT_TRUE(rows[25].paid);
    EXPECT_FALSE(rows[25].impliedPaid);
    const auto unticked = loans::setInstallmentRowsPaid(rows[25], plan.id, doc, QStringLiteral("2027-01-02T12:00:00Z"), {}, clock);
    ASSERT_TRUE(unticked);
    EXPECT_EQ(unticked->installments.first().remainingBalance, 12'000'000);
    EXPECT_TRUE(unticked->installments.first().schedulePaymentWeeks->isEmpty());
    ASSERT_EQ(unticked->spendingEntries.size(), 1);
    EXPECT_EQ(unticked->spendingEntries.first().id, other.id);
}

}  // namespace installmentTicksTest
