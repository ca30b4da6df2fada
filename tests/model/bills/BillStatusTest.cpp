#include "model/bills/BillStatus.h"
#include "model/bills/BillsDue.h"
#include "model/bills/BillsOrdering.h"
#include "model/categories/CategoryLooks.h"
#include "model/document/AppData.h"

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

const calendar::Clock kMarch10 = calendar::Clock::atDay(QDate(2026, 3, 10));

}  // namespace

TEST(BillStatus, TextAndToneByDaysLeftAndPaid)
{
    struct Case {
        qint64 days;
        const char* text;
        std::optional<bills::BillTone> tone;
    };
    const Case unpaid[] = {
        {-3, "Overdue", bills::BillTone::red},     {-1, "Overdue", bills::BillTone::red},   {0, "Due today", bills::BillTone::red},
        {1, "1d left", bills::BillTone::red},      {3, "3d left", bills::BillTone::red},    {4, "4d left", bills::BillTone::amber},
        {7, "7d left", bills::BillTone::amber},    {8, "8d left", std::nullopt},     {10, "10d left", std::nullopt},
    };
    for (const Case& c : unpaid) {
        EXPECT_EQ(bills::billStatus(c.days, false, AppLanguage::en), (bills::BillStatus{QString::fromUtf8(c.text), c.tone})) << c.days;
        // Paid wins whatever the days, also long past the due date.
        EXPECT_EQ(bills::billStatus(c.days, true, AppLanguage::en), (bills::BillStatus{QStringLiteral("Paid"), bills::BillTone::green}));
    }
    EXPECT_EQ(bills::billStatus(2, false, AppLanguage::id).text, "2 hari lagi");
    EXPECT_EQ(bills::billStatus(-2, false, AppLanguage::id).text, "Terlambat");
}

// The status facts of real bills against today (10 March 2026): each day from three days overdue
// to ten days ahead, paid for this period or not.
TEST(BillStatus, PeriodFactsOfMonthlyBills)
{
    for (qint64 day = 7; day <= 20; ++day) {
        Bill b = statusBill("b", day);
        const bills::BillPeriod unpaid = bills::billPeriod(b, kMarch10);
        EXPECT_EQ(unpaid.daysLeft, day - 10);
        EXPECT_FALSE(unpaid.paid);
        EXPECT_EQ(unpaid.id, calendar::dayKey(QDate(2026, 3, int(day))));
        b.paidPeriods = QList<QString>{QStringLiteral("2026-02-%1").arg(day, 2, 10, QLatin1Char('0'))};
        EXPECT_FALSE(bills::billPeriod(b, kMarch10).paid) << "an earlier period's mark does not count";
        b.paidPeriods->append(unpaid.id);
        EXPECT_TRUE(bills::billPeriod(b, kMarch10).paid);
        EXPECT_EQ(bills::currentDueDay(b, kMarch10), day);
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
    const calendar::Clock june3 = calendar::Clock::atDay(QDate(2026, 6, 3));
    const Bill overdue = statusBill("overdue", 2);
    const Bill dueToday = statusBill("today", 3);
    const QList<Bill> bills{yearly, weekly, overdue, dueToday};

    EXPECT_FALSE(bills::isDueThisMonth(yearly, june3));
    EXPECT_EQ(bills::billPeriod(yearly, june3).due, QDate(2026, 7, 5));
    EXPECT_EQ(bills::billPeriod(weekly, june3).due, QDate(2026, 6, 7));
    const auto ids = [](const QList<Bill>& list) {
        QStringList out;
        for (const Bill& b : list) out.append(b.id);
        return out;
    };
    EXPECT_EQ(ids(bills::filteredBills(bills, bills::BillsFilter::unpaid, june3)), (QStringList{"weekly", "overdue", "today"}));
    EXPECT_TRUE(bills::filteredBills(bills, bills::BillsFilter::paid, june3).isEmpty());
    EXPECT_EQ(bills::filteredBills(bills, bills::BillsFilter::all, june3), bills);
    EXPECT_EQ(bills::overdueBillCount(bills, june3), 1) << "due today is not overdue";

    QList<Bill> paid = bills;
    paid[0].paidPeriods = QList<QString>{QStringLiteral("2026-07-05")};
    paid[2].paidPeriods = QList<QString>{QStringLiteral("2026-06-02")};
    EXPECT_EQ(bills::overdueBillCount(paid, june3), 0);
    EXPECT_EQ(ids(bills::filteredBills(paid, bills::BillsFilter::paid, june3)), QStringList{"overdue"})
        << "a yearly bill paid for July is not paid for this month's filter";
    EXPECT_EQ(bills::overdueBillCount({}, june3), 0);
    EXPECT_TRUE(bills::filteredBills({}, bills::BillsFilter::unpaid, june3).isEmpty());
}

// Kept as it is: a monthly bill's period is always this month, so one left unpaid in May is
// overdue until 31 May and starts June unpaid and not yet due. Bills carry no start date, so a
// missed period cannot be told from one before the bill was added; looking back would call every
// new bill overdue.
TEST(BillStatus, AMissedMonthlyBillStartsTheNextMonthAfresh)
{
    const Bill b = statusBill("rent", 5);
    const calendar::Clock may31 = calendar::Clock::atDay(QDate(2026, 5, 31));
    const calendar::Clock june1 = calendar::Clock::atDay(QDate(2026, 6, 1));
    EXPECT_EQ(bills::overdueBillCount({b}, may31), 1);
    EXPECT_EQ(bills::billPeriod(b, june1).id, "2026-06-05");
    EXPECT_EQ(bills::billPeriod(b, june1).daysLeft, 4);
    EXPECT_EQ(bills::overdueBillCount({b}, june1), 0);
    EXPECT_EQ(bills::filteredBills({b}, bills::BillsFilter::unpaid, june1).size(), 1);
}

// The count kept for the sidebar is the count of the bills and the day asked about: kept through
// asks with the same bills, counted again for other bills (the same list edited, or one equal but
// made apart) and for a new day.
TEST(BillStatus, KeptOverdueCountFollowsTheBillsAndTheDay)
{
    const calendar::Clock may31 = calendar::Clock::atDay(QDate(2026, 5, 31));
    const calendar::Clock june6 = calendar::Clock::atDay(QDate(2026, 6, 6));
    QList<Bill> bills{statusBill("rent", 5), statusBill("water", 20)};
    bills::KeptOverdueBills kept;
    struct Ask {
        const char* what;
        QList<Bill> bills;
        const calendar::Clock* clock;
    };
    QList<Ask> asks{{"first", bills, &may31}, {"the same bills", bills, &may31}, {"a new day", bills, &june6}};
    bills[0].paidPeriods = QList<QString>{QStringLiteral("2026-06-05")};
    asks.append({"one of them paid", bills, &june6});
    asks.append({"back to the day before", bills, &may31});
    asks.append({"none", {}, &may31});
    for (const Ask& a : asks) EXPECT_EQ(kept.count(a.bills, *a.clock), bills::overdueBillCount(a.bills, *a.clock)) << a.what;
}

TEST(BillStatus, RecurrenceDueDateAndMonthTexts)
{
    Bill weekly = statusBill("w", 0, BillFrequency::weekly);
    EXPECT_EQ(bills::billRecurrenceText(weekly, AppLanguage::en), "Every Monday");
    weekly.dueDay = 9;
    EXPECT_EQ(bills::billRecurrenceText(weekly, AppLanguage::en), "Every Sunday");
    EXPECT_EQ(bills::billRecurrenceText(weekly, AppLanguage::id), "Setiap Minggu");

    Bill yearly = statusBill("y", 5, BillFrequency::yearly);
    EXPECT_EQ(bills::billRecurrenceText(yearly, AppLanguage::en), "Day 5, every month") << "no month reads as monthly";
    yearly.dueMonth = 3;
    EXPECT_EQ(bills::billRecurrenceText(yearly, AppLanguage::en), "Mar 5, every year");
    EXPECT_EQ(bills::billRecurrenceText(yearly, AppLanguage::id), "5 Mar, setiap tahun");
    EXPECT_EQ(bills::billRecurrenceText(statusBill("m", 31), AppLanguage::id), "Tanggal 31, setiap bulan");

    EXPECT_EQ(bills::billDueDateText(QDate(2026, 3, 5), AppLanguage::en), "Thu, Mar 5");
    // Each language writes a day with its weekday in its own order, case and punctuation.
    const struct {
        AppLanguage language;
        const char* text;
    } dueDays[] = {
        {AppLanguage::en, "Thu, Mar 20"},       {AppLanguage::id, "Kam, 20 Mar"},
        {AppLanguage::es, "jue, 20 mar"},       {AppLanguage::ptBR, "qui., 20 de mar."},
        {AppLanguage::fr, "jeu. 20 mars"},      {AppLanguage::de, "Do., 20. März"},
        {AppLanguage::ru, "чт, 20 мар."},       {AppLanguage::ja, "3月20日(木)"},
        {AppLanguage::ko, "3월 20일 (목)"},     {AppLanguage::zhHans, "3月20日周四"},
        {AppLanguage::zhHant, "3月20日 週四"},  {AppLanguage::hi, "गुरु, 20 मार्च"},
        {AppLanguage::ar, "الخميس، 20 مارس"},
    };
    static_assert(std::size(dueDays) == AppLanguage::count);
    for (const auto& c : dueDays)
        EXPECT_EQ(bills::billDueDateText(QDate(2025, 3, 20), c.language), QString::fromUtf8(c.text)) << c.language.code().toStdString();
    EXPECT_EQ(bills::billsMonthTitle(3, 2026, AppLanguage::en), "March 2026");
    EXPECT_EQ(bills::billsMonthTitle(3, 2026, AppLanguage::id), "Maret 2026");
    EXPECT_FALSE(bills::billsMonthTitle(3, 2026, AppLanguage::de).isEmpty());
}

TEST(BillStatus, CategoryLabelsAndPaymentCard)
{
    EXPECT_EQ(bills::billsCategoryLabel(QStringLiteral("Mortgage"), AppLanguage::en, {}), "Mortgage");
    EXPECT_EQ(bills::billsCategoryLabel(QStringLiteral("Mortgage"), AppLanguage::id, {}), "KPR");
    EXPECT_EQ(bills::billsCategoryLabel(QStringLiteral("Installment"), AppLanguage::id, {}), "Cicilan");
    EXPECT_EQ(bills::billsCategoryLabel(QStringLiteral("mortgage"), AppLanguage::en, {}), "mortgage")
        << "lower case is an expense category, here a custom one";
    categories::CategoryLooks looks;
    looks.renames.expense.insert(QStringLiteral("foods_groceries"), QStringLiteral("Eats"));
    EXPECT_EQ(bills::billsCategoryLabel(QStringLiteral("foods_groceries"), AppLanguage::id, looks), "Eats");
    EXPECT_EQ(bills::billsCategoryLabel(QStringLiteral("foods_groceries"), AppLanguage::id, {}), "Makanan");

    AppData d;
    d.creditLines = {CreditLine{}, CreditLine{}};
    d.creditLines[0].id = QStringLiteral("a");
    d.creditLines[1].id = QStringLiteral("card");
    Bill b = statusBill("b", 5);
    EXPECT_EQ(bills::billPaymentCard(b, &d), nullptr);
    b.paymentCreditLineId = QStringLiteral("card");
    EXPECT_EQ(bills::billPaymentCard(b, &d), &d.creditLines[1]);
    EXPECT_EQ(bills::billPaymentCard(b, nullptr), nullptr);
    b.paymentCreditLineId = QStringLiteral("gone");
    EXPECT_EQ(bills::billPaymentCard(b, &d), nullptr);
}

}  // namespace billStatusTest
