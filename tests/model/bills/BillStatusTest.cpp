#include "model/bills/BillStatus.h"
#include "model/bills/BillsDue.h"
#include "model/bills/BillsOrdering.h"

#include <gtest/gtest.h>

namespace billStatusTest {

using namespace pennrook::model;
using pennrook::locale::AppLanguage;

namespace {

Bill statusBill(const char* id, qint64 dueDay, BillFrequency frequency = BillFrequency::monthly)
{
    Bill b;
    b.id = QString::fromLatin1(id);
    b.name = b.id;
    b.category = QStringLiteral("utilities");
    b.amount = 100;
    b.frequency = frequency;
    b.dueDay = dueDay;
    return b;
}

const Clock kMarch10 = Clock::atDay(QDate(2026, 3, 10));

}  // namespace

TEST(BillStatus, TextAndToneByDaysLeftAndPaid)
{
    struct Case {
        qint64 days;
        const char* text;
        std::optional<BillTone> tone;
    };
    const Case unpaid[] = {
        {-3, "Overdue", BillTone::red},     {-1, "Overdue", BillTone::red},   {0, "Due today", BillTone::red},
        {1, "1d left", BillTone::red},      {3, "3d left", BillTone::red},    {4, "4d left", BillTone::amber},
        {7, "7d left", BillTone::amber},    {8, "8d left", std::nullopt},     {10, "10d left", std::nullopt},
    };
    for (const Case& c : unpaid) {
        EXPECT_EQ(billStatus(c.days, false, AppLanguage::en), (BillStatus{QString::fromUtf8(c.text), c.tone})) << c.days;
        // Paid wins whatever the days, also long past the due date.
        EXPECT_EQ(billStatus(c.days, true, AppLanguage::en), (BillStatus{QStringLiteral("Paid"), BillTone::green}));
    }
    EXPECT_EQ(billStatus(2, false, AppLanguage::id).text, "2 hari lagi");
    EXPECT_EQ(billStatus(-2, false, AppLanguage::id).text, "Terlambat");
}

// The status facts of real bills against today (10 March 2026): each day from three days overdue
// to ten days ahead, paid for this period or not.
TEST(BillStatus, PeriodFactsOfMonthlyBills)
{
    for (qint64 day = 7; day <= 20; ++day) {
        Bill b = statusBill("b", day);
        const BillPeriod unpaid = billPeriod(b, kMarch10);
        EXPECT_EQ(unpaid.daysLeft, day - 10);
        EXPECT_FALSE(unpaid.paid);
        EXPECT_EQ(unpaid.id, dayKey(QDate(2026, 3, int(day))));
        b.paidPeriods = QList<QString>{QStringLiteral("2026-02-%1").arg(day, 2, 10, QLatin1Char('0'))};
        EXPECT_FALSE(billPeriod(b, kMarch10).paid) << "an earlier period's mark does not count";
        b.paidPeriods->append(unpaid.id);
        EXPECT_TRUE(billPeriod(b, kMarch10).paid);
        EXPECT_EQ(currentDueDay(b, kMarch10), day);
    }
}

// A yearly bill whose period lies in another month is neither unpaid nor paid for the filter and
// never overdue. A weekly bill always has its period in this month: in the first days of a month
// whose last weekday fell in the month before, its period is the coming one.
TEST(BillStatus, BillsDueInAnotherMonthStayOutOfTheFiltersAndTheCount)
{
    Bill yearly = statusBill("yearly", 5, BillFrequency::yearly);
    yearly.dueMonth = 7;
    const Bill weekly = statusBill("weekly", 7, BillFrequency::weekly);  // Sundays; 31 May 2026 is one
    const Clock june3 = Clock::atDay(QDate(2026, 6, 3));
    const Bill overdue = statusBill("overdue", 2);
    const Bill dueToday = statusBill("today", 3);
    const QList<Bill> bills{yearly, weekly, overdue, dueToday};

    EXPECT_FALSE(isDueThisMonth(yearly, june3));
    EXPECT_EQ(billPeriod(yearly, june3).due, QDate(2026, 7, 5));
    EXPECT_EQ(billPeriod(weekly, june3).due, QDate(2026, 6, 7));
    const auto ids = [](const QList<Bill>& list) {
        QStringList out;
        for (const Bill& b : list) out.append(b.id);
        return out;
    };
    EXPECT_EQ(ids(filteredBills(bills, BillsFilter::unpaid, june3)), (QStringList{"weekly", "overdue", "today"}));
    EXPECT_TRUE(filteredBills(bills, BillsFilter::paid, june3).isEmpty());
    EXPECT_EQ(filteredBills(bills, BillsFilter::all, june3), bills);
    EXPECT_EQ(overdueBillCount(bills, june3), 1) << "due today is not overdue";

    QList<Bill> paid = bills;
    paid[0].paidPeriods = QList<QString>{QStringLiteral("2026-07-05")};
    paid[2].paidPeriods = QList<QString>{QStringLiteral("2026-06-02")};
    EXPECT_EQ(overdueBillCount(paid, june3), 0);
    EXPECT_EQ(ids(filteredBills(paid, BillsFilter::paid, june3)), QStringList{"overdue"})
        << "a yearly bill paid for July is not paid for this month's filter";
    EXPECT_EQ(overdueBillCount({}, june3), 0);
    EXPECT_TRUE(filteredBills({}, BillsFilter::unpaid, june3).isEmpty());
}

// Kept as it is: a monthly bill's period is always this month, so one left unpaid in May is
// overdue until 31 May and starts June unpaid and not yet due. Bills carry no start date, so a
// missed period cannot be told from one before the bill was added; looking back would call every
// new bill overdue.
TEST(BillStatus, AMissedMonthlyBillStartsTheNextMonthAfresh)
{
    const Bill b = statusBill("rent", 5);
    const Clock may31 = Clock::atDay(QDate(2026, 5, 31));
    const Clock june1 = Clock::atDay(QDate(2026, 6, 1));
    EXPECT_EQ(overdueBillCount({b}, may31), 1);
    EXPECT_EQ(billPeriod(b, june1).id, "2026-06-05");
    EXPECT_EQ(billPeriod(b, june1).daysLeft, 4);
    EXPECT_EQ(overdueBillCount({b}, june1), 0);
    EXPECT_EQ(filteredBills({b}, BillsFilter::unpaid, june1).size(), 1);
}

TEST(BillStatus, RecurrenceDueDateAndMonthTexts)
{
    Bill weekly = statusBill("w", 0, BillFrequency::weekly);
    EXPECT_EQ(billRecurrenceText(weekly, AppLanguage::en), "Every Monday");
    weekly.dueDay = 9;
    EXPECT_EQ(billRecurrenceText(weekly, AppLanguage::en), "Every Sunday");
    EXPECT_EQ(billRecurrenceText(weekly, AppLanguage::id), "Setiap Minggu");

    Bill yearly = statusBill("y", 5, BillFrequency::yearly);
    EXPECT_EQ(billRecurrenceText(yearly, AppLanguage::en), "Day 5, every month") << "no month reads as monthly";
    yearly.dueMonth = 3;
    EXPECT_EQ(billRecurrenceText(yearly, AppLanguage::en), "Mar 5, every year");
    EXPECT_EQ(billRecurrenceText(yearly, AppLanguage::id), "5 Mar, setiap tahun");
    EXPECT_EQ(billRecurrenceText(statusBill("m", 31), AppLanguage::id), "Tanggal 31, setiap bulan");

    EXPECT_EQ(billDueDateText(QDate(2026, 3, 5), AppLanguage::en), "Thu, Mar 5");
    EXPECT_EQ(billsMonthTitle(3, 2026, AppLanguage::en), "March 2026");
    EXPECT_EQ(billsMonthTitle(3, 2026, AppLanguage::id), "Maret 2026");
    EXPECT_FALSE(billsMonthTitle(3, 2026, AppLanguage::de).isEmpty());
}

TEST(BillStatus, CategoryLabelsAndPaymentCard)
{
    EXPECT_EQ(billsCategoryLabel(QStringLiteral("Mortgage"), AppLanguage::en), "Mortgage");
    EXPECT_EQ(billsCategoryLabel(QStringLiteral("Mortgage"), AppLanguage::id), "KPR");
    EXPECT_EQ(billsCategoryLabel(QStringLiteral("Installment"), AppLanguage::id), "Cicilan");
    EXPECT_EQ(billsCategoryLabel(QStringLiteral("mortgage"), AppLanguage::en), "mortgage")
        << "lower case is an expense category, here a custom one";

    AppData d;
    d.creditLines = {CreditLine{}, CreditLine{}};
    d.creditLines[0].id = QStringLiteral("a");
    d.creditLines[1].id = QStringLiteral("card");
    Bill b = statusBill("b", 5);
    EXPECT_EQ(billPaymentCard(b, &d), nullptr);
    b.paymentCreditLineId = QStringLiteral("card");
    EXPECT_EQ(billPaymentCard(b, &d), &d.creditLines[1]);
    EXPECT_EQ(billPaymentCard(b, nullptr), nullptr);
    b.paymentCreditLineId = QStringLiteral("gone");
    EXPECT_EQ(billPaymentCard(b, &d), nullptr);
}

}  // namespace billStatusTest
