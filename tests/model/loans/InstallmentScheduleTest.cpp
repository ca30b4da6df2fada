#include "model/loans/InstallmentSchedule.h"

#include "../TestDocuments.h"

#include <gtest/gtest.h>

namespace installmentScheduleTest {

using namespace pennrook::model;
namespace Schedule = pennrook::model::InstallmentSchedule;

namespace {

const Clock kClock = Clock::atDay(QDate(2025, 6, 15), QTimeZone("Asia/Jakarta"));

Installment plan(double total, double remaining, double monthly, std::optional<QString> firstMonth = QStringLiteral("2025-01"),
                 qint64 dueDay = 10)
{
    Installment i;
    i.id = QStringLiteral("phone");
    i.name = QStringLiteral("Phone");
    i.totalAmount = total;
    i.remainingBalance = remaining;
    i.monthlyInstallment = monthly;
    i.dueDay = dueDay;
    i.firstPaymentMonth = std::move(firstMonth);
    return i;
}

QList<double> monthAmounts(const Installment& i)
{
    QList<double> out;
    for (const auto& m : Schedule::monthlyRows(i, kClock)) out.append(m.amount);
    return out;
}

}  // namespace

TEST(InstallmentSchedule, MonthsWeeksAndTheirIds)
{
    EXPECT_EQ(monthAmounts(plan(10'000'000, 10'000'000, 3'000'000)),
              (QList<double>{3'000'000, 3'000'000, 3'000'000, 1'000'000}));
    EXPECT_TRUE(Schedule::weeklyRows(plan(1, 1, 0), kClock).isEmpty());
    EXPECT_TRUE(Schedule::weeklyRows(plan(std::nan(""), 1, 1), kClock).isEmpty());
    EXPECT_EQ(Schedule::monthlyRows(plan(1e9, 1e9, 1), kClock).size(), 1200);

    // A month of 1,000,001 splits 250,000 three times and 250,001.
    const auto weeks = Schedule::weeklyRows(plan(1'000'001, 1'000'001, 1'000'001), kClock);
    ASSERT_EQ(weeks.size(), 4);
    EXPECT_EQ(weeks[0].amount, 250'000);
    EXPECT_EQ(weeks[3].amount, 250'001);
    EXPECT_EQ(weeks[0].id, QStringLiteral("2025-01-w1"));
    EXPECT_EQ(weeks[0].date, QStringLiteral("2025-01-10"));
    EXPECT_EQ(weeks[3].date, QStringLiteral("2025-01-31"));

    // Due day 31 in November: the third month is January of the next year, the 31st; in a 30-day
    // month the 30th. Later weeks keep the month's id.
    const auto late = Schedule::monthlyRows(plan(3, 3, 1, QStringLiteral("2024-11"), 31), kClock);
    ASSERT_EQ(late.size(), 3);
    EXPECT_EQ(late[0].date, QStringLiteral("2024-11-30"));
    EXPECT_EQ(late[2].date, QStringLiteral("2025-01-31"));
    EXPECT_EQ(late[0].weekRowIds.last(), QStringLiteral("2024-11-w4"));

    // Paid before the schedule began: the first months are implied, unless no start is known.
    const auto implied = Schedule::monthlyRows(plan(12'000'000, 9'000'000, 1'000'000), kClock);
    ASSERT_EQ(implied.size(), 12);
    EXPECT_TRUE(implied[2].impliedPaid);
    EXPECT_FALSE(implied[3].paid);
    const auto unknownStart = Schedule::monthlyRows(plan(12'000'000, 9'000'000, 1'000'000, std::nullopt), kClock);
    EXPECT_FALSE(unknownStart[0].paid);
    EXPECT_EQ(unknownStart[0].date, QStringLiteral("2025-07-10"));  // the upcoming due date
}

TEST(InstallmentPayment, TickAndUntickAMonthOnce)
{
    AppData d;
    Installment i = plan(12'000'000, 12'000'000, 1'000'000);
    i.paymentCreditLineId = QStringLiteral("card");
    CreditLine card = testdocs::line(QStringLiteral("card"));
    card.currency = QStringLiteral("IDR");
    d.creditLines = {card};
    d.installments = {i};
    const auto rows = Schedule::monthlyRows(i, kClock);
    const auto tick = [&](const AppData& doc, const InstallmentMonthlyRow& row) {
        return Schedule::setRowsPaid(row, QStringLiteral("phone"), doc, QStringLiteral("2025-06-15T03:00:00Z"), {}, kClock);
    };

    const AppData paid = tick(d, rows[1]);
    const Installment& after = paid.installments.first();
    EXPECT_EQ(after.remainingBalance, 11'000'000);
    EXPECT_EQ(after.remainingMonths, 11);
    EXPECT_EQ(after.schedulePaidIds->size(), 4);
    EXPECT_EQ(after.schedulePaymentWeeks->value(QStringLiteral("installment-phone-m2")), rows[1].weekRowIds);
    ASSERT_EQ(paid.creditLines.first().transactions.size(), 1);
    const Transaction& record = paid.creditLines.first().transactions.first();
    EXPECT_EQ(record.id, QStringLiteral("installment-phone-m2"));
    EXPECT_EQ(record.date, QStringLiteral("2025-02-10"));
    EXPECT_EQ(record.amount, 1'000'000);
    EXPECT_EQ(record.category, QStringLiteral("installment_payment"));
    EXPECT_EQ(record.currencyAmount, 1'000'000);

    // The same shown row again: the month is no longer as shown, nothing happens.
    EXPECT_EQ(tick(paid, rows[1]), paid);

    const auto paidRows = Schedule::monthlyRows(after, kClock);
    const AppData unpaid = tick(paid, paidRows[1]);
    EXPECT_EQ(unpaid.installments.first().remainingBalance, 12'000'000);
    EXPECT_TRUE(unpaid.installments.first().schedulePaidIds->isEmpty());
    EXPECT_TRUE(unpaid.creditLines.first().transactions.isEmpty());

    // Without its card the record is a manual expense.
    AppData noCard = d;
    noCard.creditLines.clear();
    const AppData entry = tick(noCard, rows[0]);
    ASSERT_EQ(entry.spendingEntries.size(), 1);
    EXPECT_EQ(entry.spendingEntries.first().type, SpendingType::expense);
    EXPECT_EQ(entry.spendingEntries.first().description, QStringLiteral("Phone"));
}

TEST(InstallmentPayment, ImpliedMonthsAndUnknownRowsStay)
{
    AppData d;
    d.installments = {plan(12'000'000, 9'000'000, 1'000'000)};
    const auto rows = Schedule::monthlyRows(d.installments.first(), kClock);
    ASSERT_TRUE(rows[0].impliedPaid);
    const auto apply = [&](const InstallmentMonthlyRow& row, const char* id = "phone") {
        return Schedule::setRowsPaid(row, QLatin1String(id), d, QString(), {}, kClock);
    };
    EXPECT_EQ(apply(rows[0]), d);
    EXPECT_EQ(apply(rows[5], "other"), d);
    InstallmentMonthlyRow unknown = rows[5];
    unknown.id = QStringLiteral("m99");
    EXPECT_EQ(apply(unknown), d);
}

}  // namespace installmentScheduleTest
