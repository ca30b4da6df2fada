// Months of an instalment plan ticked in any order: each month reads paid by its own tick only, and
// every reader of the plan (its rows, the upcoming dues, the due reminders, the milestone notices and
// net worth) agrees with what is still owed.

#include "model/loans/InstallmentSchedule.h"

#include "../reminders/ReminderTestSupport.h"
#include "model/assets/NetWorth.h"
#include "model/calendar/DueDates.h"
#include "model/reminders/DueReminders.h"
#include "model/reminders/ReminderEvents.h"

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

}  // namespace installmentTicksTest
