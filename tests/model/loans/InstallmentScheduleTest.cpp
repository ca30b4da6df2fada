/*
 * Builds the payment schedule of an installment plan, then pays and unpays its months against a
 * whole document. The plan's amounts, first month, due day and listed paid weeks give weekly rows,
 * four to a month, and the monthly rows group them. A tick takes a monthly row as shown and
 * returns a changed copy of the document, or nothing if it does not apply, so the row must come
 * from that same document. It changes the balance and paid weeks, notes which weeks it added and
 * writes one payment record; unticking uses the note to take those weeks back.
 */
#include "model/loans/InstallmentSchedule.h"

#include "../TestDocuments.h"

#include <gtest/gtest.h>

namespace installmentScheduleTest {

using namespace pennrook::model;
namespace Schedule = pennrook::model::loans;

namespace {

// The day decides the upcoming due date of plans without a first month, so expected dates such as
// 2025-07-10 hold for this clock and no other.
const calendar::Clock kClock = calendar::Clock::atDay(QDate(2025, 6, 15), QTimeZone("Asia/Jakarta"));
const QString kStamp = QStringLiteral("2025-06-15T03:00:00Z");

Installment plan(double total, double remaining, double monthly, std::optional<QString> firstMonth = QStringLiteral("2025-01"),
                 qint64 dueDay = 10)
{
    Installment i;
    // The id becomes part of the payment record's id, as in installment-phone-2025-01, and
    // toggle() looks the plan up by it.
    i.id = QStringLiteral("phone");
    i.name = QStringLiteral("Phone");
    i.totalAmount = total;
    i.remainingBalance = remaining;
    i.monthlyInstallment = monthly;
    i.dueDay = dueDay;
    i.firstPaymentMonth = std::move(firstMonth);
    return i;
}

QList<double> monthAmounts(const QList<loans::InstallmentMonthlyRow>& months)
{
    QList<double> out;
    for (const auto& m : months) out.append(m.amount);
    return out;
}

// The month is the 1-based position in the schedule, not a calendar month.
QList<double> weekAmounts(const QList<loans::InstallmentScheduleRow>& weeks, qint64 month)
{
    QList<double> out;
    for (const auto& w : weeks)
        if (w.month == month) out.append(w.amount);
    return out;
}

// The row's own paid state gives the direction: a row shown unpaid is paid, a row shown paid is
// unpaid. An empty result means that nothing was changed.
std::optional<AppData> toggle(const AppData& doc, const loans::InstallmentMonthlyRow& shown,
                              const pennrook::currency::FxRates& rates = {})
{
    return Schedule::setInstallmentRowsPaid(shown, QStringLiteral("phone"), doc, kStamp, rates, kClock);
}

// Worked out afresh from the given document, so the row agrees with it. After a tick the row has
// to be fetched again, since the old one still shows the state before.
loans::InstallmentMonthlyRow monthRow(const AppData& doc, int month)
{
    return Schedule::installmentMonthlyRows(doc.installments.first(), kClock).at(month - 1);
}

// A payment can be a manual entry or a transaction on a card, so both places are counted; a record
// written twice shows as 2.
int recordsWithId(const AppData& d, const QString& id)
{
    int n = 0;
    for (const auto& e : d.spendingEntries) n += e.id == id;
    for (const auto& l : d.creditLines)
        for (const auto& t : l.transactions) n += t.id == id;
    return n;
}

// The monthly rows are the weekly rows grouped: the same ids, first dates, sums and paid states.
void expectMonthsGroupTheWeeks(const QList<loans::InstallmentMonthlyRow>& months, const QList<loans::InstallmentScheduleRow>& weeks)
{
    // Also guards the indexing below, which reads weeks 4k to 4k + 3. The assertion leaves this
    // helper alone, and the calling test goes on.
    ASSERT_EQ(weeks.size(), 4 * months.size());
    for (qsizetype k = 0; k < months.size(); ++k) {
        const loans::InstallmentMonthlyRow& m = months[k];
        EXPECT_EQ(m.id, QStringLiteral("m%1").arg(k + 1));
        EXPECT_EQ(m.month, k + 1);
        EXPECT_EQ(m.date, weeks[4 * k].date);
        double sum = 0;
        bool paid = true, anyImplied = false;
        QList<QString> ids;
        for (qsizetype n = 4 * k; n < 4 * k + 4; ++n) {
            EXPECT_EQ(weeks[n].month, k + 1);
            sum += weeks[n].amount;
            paid = paid && weeks[n].paid;
            anyImplied = anyImplied || weeks[n].impliedPaid;
            ids.append(weeks[n].id);
        }
        // Exact comparison is fine for these plans: their weekly amounts are whole numbers or
        // halves, which a double adds without rounding.
        EXPECT_EQ(m.amount, sum);
        EXPECT_EQ(m.weekRowIds, ids);
        EXPECT_EQ(m.paid, paid);
        // A month counts as implied when all four weeks are paid and at least one of them is
        // implied. A month whose weeks are all listed is paid without being implied.
        EXPECT_EQ(m.impliedPaid, paid && anyImplied);
    }
}

}  // namespace

TEST(InstallmentSchedule, ScheduleTable)
{
    struct Case {
        const char* name;
        Installment plan;
        QList<double> months;          // each month's amount
        QList<double> lastMonthWeeks;  // the last month's four weeks
        QList<QString> dates;          // the months' payment dates, from the first (a prefix)
        int implied = 0;               // months paid before the schedule began
    };
    const QList<double> quarterMillion{250'000, 250'000, 250'000, 250'000};
    // The first three weeks get a quarter rounded down and the fourth takes what is left:
    // 1,000,001 gives three times 250,000 and then 250,001, and 3 gives 0, 0, 0, 3. In the same
    // way the last month takes the rest of the loan, so 10 million by 3 million ends with 1
    // million.
    const Case cases[] = {
        {"12M over 12 months", plan(12'000'000, 12'000'000, 1'000'000), QList<double>(12, 1'000'000), quarterMillion,
         {"2025-01-10", "2025-02-10"}},
        {"10M by 3M", plan(10'000'000, 10'000'000, 3'000'000), {3'000'000, 3'000'000, 3'000'000, 1'000'000}, quarterMillion, {}},
        {"a month of 1,000,001", plan(1'000'001, 1'000'001, 1'000'001), {1'000'001}, {250'000, 250'000, 250'000, 250'001}, {}},
        {"a month of 3", plan(3, 3, 3), {3}, {0, 0, 0, 3}, {}},
        {"a month of 1000.5", plan(1000.5, 1000.5, 1000.5), {1000.5}, {250, 250, 250, 250.5}, {}},
        {"due day 31 in February", plan(3, 3, 1, QStringLiteral("2025-02"), 31), {1, 1, 1}, {0, 0, 0, 1},
         {"2025-02-28", "2025-03-31", "2025-04-30"}},
        {"due day 31 in a leap February", plan(1, 1, 1, QStringLiteral("2024-02"), 31), {1}, {0, 0, 0, 1}, {"2024-02-29"}},
        {"a November start rolls into January", plan(3, 3, 1, QStringLiteral("2024-11"), 15), {1, 1, 1}, {0, 0, 0, 1},
         {"2024-11-15", "2024-12-15", "2025-01-15"}},
        {"a full day key as first month", plan(1, 1, 1, QStringLiteral("2024-05-30"), 3), {1}, {0, 0, 0, 1}, {"2024-05-03"}},
        {"12M with 9M left", plan(12'000'000, 9'000'000, 1'000'000), QList<double>(12, 1'000'000), quarterMillion, {}, 3},
        {"remaining above total", plan(5, 6, 1), QList<double>(6, 1), {0, 0, 0, 1}, {}},
        {"nothing remaining", plan(3, 0, 1), {1, 1, 1}, {0, 0, 0, 1}, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto weeks = Schedule::installmentWeeklyRows(c.plan, kClock);
        const auto months = Schedule::installmentMonthlyRows(c.plan, kClock);
        EXPECT_EQ(weeks.size(), 4 * months.size());
        EXPECT_EQ(monthAmounts(months), c.months);
        EXPECT_EQ(weekAmounts(weeks, months.size()), c.lastMonthWeeks);
        // The dates are a prefix, so an empty list checks none; the second bound keeps a schedule
        // that came out too short from being read past its end.
        for (qsizetype k = 0; k < c.dates.size() && k < months.size(); ++k) EXPECT_EQ(months[k].date, c.dates[k]);
        int implied = 0;
        for (const auto& m : months) {
            implied += m.impliedPaid;
            EXPECT_EQ(m.paid, m.impliedPaid);  // nothing is listed
        }
        EXPECT_EQ(implied, c.implied);
        expectMonthsGroupTheWeeks(months, weeks);
        // The implied months have to run from the start, so the last of them sits at index implied
        // - 1. Cases with none, or with the whole plan implied, have no such border to look at.
        if (c.implied > 0 && c.implied < months.size()) {
            EXPECT_TRUE(months[c.implied - 1].impliedPaid);
        }
    }

    // The weeks of a month keep the month of its payment date in their ids, wherever they fall.
    const auto late = Schedule::installmentMonthlyRows(plan(3, 3, 1, QStringLiteral("2024-11"), 31), kClock);
    EXPECT_EQ(late[0].date, QStringLiteral("2024-11-30"));
    EXPECT_EQ(late[0].weekRowIds, (QList<QString>{"2024-11-w1", "2024-11-w2", "2024-11-w3", "2024-11-w4"}));
    // Weeks lie seven days apart from the payment date: 30 November plus 21 days is 21 December,
    // yet the id of that week still says November.
    EXPECT_EQ(Schedule::installmentWeeklyRows(plan(3, 3, 1, QStringLiteral("2024-11"), 31), kClock)[3].date, QStringLiteral("2024-12-21"));
    EXPECT_EQ(late[2].weekRowIds.first(), QStringLiteral("2025-01-w1"));
}

TEST(InstallmentSchedule, WhatGivesNoRowsAndWhereTheScheduleStarts)
{
    // A schedule needs a monthly amount above zero, finite amounts and something to pay. NaN
    // passes neither a greater nor a less comparison, so a range check alone could let it through
    // to the month count.
    for (const Installment& none : {plan(1, 1, 0), plan(1, 1, -5), plan(1, 1, std::nan("")), plan(std::nan(""), 1, 1),
                                    plan(1, std::numeric_limits<double>::infinity(), 1), plan(0, 0, 1), plan(-3, -3, 1)})
        EXPECT_TRUE(Schedule::installmentWeeklyRows(none, kClock).isEmpty());
    // One billion paid by 1 would need a billion months; the count stops at 1,200, which is 4,800
    // weekly rows.
    EXPECT_EQ(Schedule::installmentMonthlyRows(plan(1e9, 1e9, 1), kClock).size(), 1200);

    // Without a first month and a paid id, the plan is next due on the upcoming due date, and the
    // months paid before tracking lie before it; a stale remaining-months figure changes nothing.
    Installment noStart = plan(12'000'000, 9'000'000, 1'000'000, std::nullopt);
    noStart.remainingMonths = 99;
    // With 3 million paid, three months are implied. The fourth is the next one due, on 10 July,
    // so counting back three months puts the first on 10 April.
    const auto unknown = Schedule::installmentMonthlyRows(noStart, kClock);
    ASSERT_EQ(unknown.size(), 12);
    EXPECT_TRUE(unknown[0].impliedPaid);
    EXPECT_EQ(unknown[0].date, QStringLiteral("2025-04-10"));
    EXPECT_TRUE(unknown[2].impliedPaid);
    EXPECT_FALSE(unknown[3].paid);
    EXPECT_EQ(unknown[3].date, QStringLiteral("2025-07-10"));  // the 10th of June has passed
    // Nothing paid yet: the plan starts on the upcoming due date.
    EXPECT_EQ(Schedule::installmentMonthlyRows(plan(12'000'000, 12'000'000, 1'000'000, std::nullopt), kClock)[0].date,
              QStringLiteral("2025-07-10"));
    // A due date that is today still counts as upcoming; once it has passed, the date moves on a
    // month and, in December, into the next year.
    EXPECT_EQ(Schedule::installmentUpcomingDueDate(15, QDate(2025, 6, 15)), QDate(2025, 6, 15));
    EXPECT_EQ(Schedule::installmentUpcomingDueDate(31, QDate(2025, 12, 31)), QDate(2025, 12, 31));
    EXPECT_EQ(Schedule::installmentUpcomingDueDate(14, QDate(2025, 12, 15)), QDate(2026, 1, 14));

    // Unreadable first months fall back to the smallest paid id, which sets the start month.
    for (const char* unreadable : {"2025-1", "2025-13", "2025-02-30", "soon"}) {
        SCOPED_TRACE(unreadable);
        // The schedule needs a month of two digits and a real date if a day is given, so it does
        // not read 2025-1, whereas the form's own reader accepts a single digit.
        Installment i = plan(3, 3, 1, QString::fromLatin1(unreadable));
        // The ids are out of order on purpose: the start month comes from the smallest,
        // 2024-08-w3, and not from the first in the list. One listed week out of four does not
        // make August paid.
        i.schedulePaidIds = QList<QString>{QStringLiteral("2024-09-w2"), QStringLiteral("2024-08-w3")};
        const auto months = Schedule::installmentMonthlyRows(i, kClock);
        EXPECT_EQ(months[0].date, QStringLiteral("2024-08-10"));
        EXPECT_FALSE(months[0].paid);
    }

    // Listed weeks of some months, and a three-digit year: the months still group the weeks.
    Installment listed = plan(9'000'000, 7'000'000, 1'000'000, QStringLiteral("2025-11"), 31);
    // Two months, November and December, are implied by the 2 million already paid. January has
    // all four weeks listed and is paid by that alone, February has one and stays open, and the id
    // from 2030 lies beyond the nine months and matches no row.
    listed.schedulePaidIds = QList<QString>{"2026-01-w1", "2026-01-w2", "2026-01-w3", "2026-01-w4", "2026-02-w2", "2030-01-w1"};
    const auto listedMonths = Schedule::installmentMonthlyRows(listed, kClock);
    expectMonthsGroupTheWeeks(listedMonths, Schedule::installmentWeeklyRows(listed, kClock));
    EXPECT_TRUE(listedMonths[2].paid);
    EXPECT_FALSE(listedMonths[2].impliedPaid);
    EXPECT_FALSE(listedMonths[3].paid);
    // The date pads the year to four digits but the week id does not, so 0999 gives ids starting
    // with 999. Ids must therefore be compared in the form the schedule makes them.
    const Installment ancient = plan(2, 2, 1, QStringLiteral("0999-12"), 10);
    const auto ancientWeeks = Schedule::installmentWeeklyRows(ancient, kClock);
    EXPECT_EQ(ancientWeeks[0].id, QStringLiteral("999-12-w1"));
    EXPECT_EQ(ancientWeeks[0].date, QStringLiteral("0999-12-10"));
    EXPECT_EQ(ancientWeeks[4].id, QStringLiteral("1000-01-w1"));
    expectMonthsGroupTheWeeks(Schedule::installmentMonthlyRows(ancient, kClock), ancientWeeks);

    // Day 0 is the last day of the month before: the first month's date (28 February) puts the
    // schedule in February, whose day 0 is 31 January; the ids follow that date.
    const auto dayZero = Schedule::installmentWeeklyRows(plan(1, 1, 1, QStringLiteral("2025-03"), 0), kClock);
    EXPECT_EQ(dayZero[0].date, QStringLiteral("2025-01-31"));
    EXPECT_EQ(dayZero[0].id, QStringLiteral("2025-01-w1"));
}

TEST(InstallmentPayment, TickAndUntickMonthOneWithoutACard)
{
    AppData d;
    d.installments = {plan(12'000'000, 12'000'000, 1'000'000)};
    // Kept past the tick on purpose: it is used again below as a row that is out of date.
    const loans::InstallmentMonthlyRow first = monthRow(d, 1);

    const std::optional<AppData> paid = toggle(d, first);
    ASSERT_TRUE(paid);
    const Installment& after = paid->installments.first();
    EXPECT_EQ(after.remainingBalance, 11'000'000);
    // The months left are worked out from the new balance, 11,000,000 / 1,000,000, and not by
    // taking one off a stored figure, which this plan does not set.
    EXPECT_EQ(after.remainingMonths, 11);
    EXPECT_EQ(after.schedulePaidIds, first.weekRowIds);
    // The note is filed under the id of the payment record and lists the weeks this tick added,
    // which is what unticking later takes back.
    EXPECT_EQ(after.schedulePaymentWeeks->value(QStringLiteral("installment-phone-2025-01")), first.weekRowIds);
    ASSERT_EQ(paid->spendingEntries.size(), 1);
    const SpendingEntry& entry = paid->spendingEntries.first();
    EXPECT_EQ(entry.id, QStringLiteral("installment-phone-2025-01"));
    EXPECT_EQ(entry.type, SpendingType::expense);
    EXPECT_EQ(entry.category, QStringLiteral("installment_payment"));
    EXPECT_EQ(entry.amount, 1'000'000);
    EXPECT_EQ(entry.date, QStringLiteral("2025-01-10"));  // the month's payment date, not the day of the tick
    EXPECT_EQ(entry.createdAt, kStamp);
    EXPECT_EQ(entry.description, QStringLiteral("Phone"));
    EXPECT_FALSE(entry.ownerAccountId.has_value());
    EXPECT_TRUE(monthRow(*paid, 1).paid);

    // The row as it was shown before: the month is no longer as shown, and the caller hears that
    // nothing changed.
    EXPECT_EQ(toggle(*paid, first), std::nullopt);

    // The row comes from the paid document and shows the month as paid, which is what makes this
    // call an untick.
    const std::optional<AppData> unpaid = toggle(*paid, monthRow(*paid, 1));
    ASSERT_TRUE(unpaid);
    const Installment& restored = unpaid->installments.first();
    EXPECT_EQ(restored.remainingBalance, 12'000'000);
    EXPECT_EQ(restored.remainingMonths, 12);
    EXPECT_TRUE(restored.schedulePaidIds->isEmpty());
    // After the last note is removed the map stays present and empty; it does not go back to being
    // absent.
    ASSERT_TRUE(restored.schedulePaymentWeeks.has_value());
    EXPECT_TRUE(restored.schedulePaymentWeeks->isEmpty());
    EXPECT_TRUE(unpaid->spendingEntries.isEmpty());

    // Ticked again: a new record under the same id, once.
    const std::optional<AppData> again = toggle(*unpaid, monthRow(*unpaid, 1));
    ASSERT_TRUE(again);
    EXPECT_EQ(recordsWithId(*again, QStringLiteral("installment-phone-2025-01")), 1);
}

TEST(InstallmentPayment, TheRecordOnTheCardCarriesTheCardsCurrency)
{
    // The payment date is 10 January, and the latest day rate up to then is 16,000 from 2 January,
    // so the card amount is 1,000,000 / 16,000 = 62.5. Today's 16,500 would give about 60.6, which
    // tells a wrong choice of rate apart.
    pennrook::currency::FxRates rates;
    rates.todayDate = QStringLiteral("2025-06-15");
    rates.today.insert(QStringLiteral("USD"), 16'500);
    rates.days.insert(QStringLiteral("USD"), {{QStringLiteral("2025-01-02"), 16'000}});
    struct Case {
        const char* name;
        std::optional<QString> currency;
        bool withRates;
        std::optional<double> currencyAmount;
    };
    // Without a currency or a rate the amount in the card's currency stays empty, but the payment
    // is still recorded in rupiah. The currency code is matched whatever its case.
    const Case cases[] = {
        {"a USD card at the rate of the payment date", QStringLiteral("USD"), true, 1'000'000 / 16'000.0},
        {"a lower-case idr card", QStringLiteral("idr"), true, 1'000'000},
        {"a card without currency", std::nullopt, true, std::nullopt},
        {"a USD card without a rate", QStringLiteral("USD"), false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppData d;
        Installment i = plan(12'000'000, 12'000'000, 1'000'000);
        i.paymentCreditLineId = QStringLiteral("card");
        d.installments = {i};
        // An older transaction is on the card so that the tick can be seen to go in front of it
        // and the untick to leave it in place.
        CreditLine card = testdocs::line(QStringLiteral("card"), CreditLineType::creditCard, 0,
                                         {testdocs::tx(QStringLiteral("older"), QStringLiteral("2024-12-01"), 5)});
        card.currency = c.currency;
        d.creditLines = {card};

        const std::optional<AppData> paid = toggle(d, monthRow(d, 1), c.withRates ? rates : pennrook::currency::FxRates{});
        ASSERT_TRUE(paid);
        EXPECT_TRUE(paid->spendingEntries.isEmpty());
        const TransactionList& txs = paid->creditLines.first().transactions;
        ASSERT_EQ(txs.size(), 2);
        const Transaction& t = txs.first();  // put first
        EXPECT_EQ(t.id, QStringLiteral("installment-phone-2025-01"));
        EXPECT_EQ(t.amount, 1'000'000);
        EXPECT_EQ(t.date, QStringLiteral("2025-01-10"));
        EXPECT_EQ(t.category, QStringLiteral("installment_payment"));
        EXPECT_EQ(t.currencyAmount, c.currencyAmount);

        const std::optional<AppData> unpaid = toggle(*paid, monthRow(*paid, 1));
        ASSERT_TRUE(unpaid);
        // Compared with the list from before the tick, so both a leftover payment and a change to
        // the older transaction would show.
        EXPECT_EQ(unpaid->creditLines.first().transactions, card.transactions);
        EXPECT_EQ(unpaid->installments.first().remainingBalance, 12'000'000);
    }

    // The card gone since the plan named it: the payment is a manual expense.
    AppData noCard;
    Installment i = plan(12'000'000, 12'000'000, 1'000'000);
    i.paymentCreditLineId = QStringLiteral("card");
    noCard.installments = {i};
    // The plan still names a card that the document does not have. The tick must not fail for
    // that, or the month could not be paid at all.
    const std::optional<AppData> entry = toggle(noCard, monthRow(noCard, 1), rates);
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->spendingEntries.size(), 1);
    EXPECT_EQ(entry->spendingEntries.first().type, SpendingType::expense);
}

TEST(InstallmentPayment, WeeksOneAndTwoAlreadyPaid)
{
    AppData d;
    Installment i = plan(12'000'000, 12'000'000, 1'000'000);
    // These two weeks are listed as paid while the balance still stands at the full 12 million, so
    // what the tick takes off can be read directly from the balance.
    i.schedulePaidIds = QList<QString>{QStringLiteral("2025-01-w1"), QStringLiteral("2025-01-w2")};
    d.installments = {i};
    const loans::InstallmentMonthlyRow first = monthRow(d, 1);
    ASSERT_FALSE(first.paid);

    // Only weeks 3 and 4 are added and recorded.
    const std::optional<AppData> paid = toggle(d, first);
    ASSERT_TRUE(paid);
    const Installment& after = paid->installments.first();
    EXPECT_EQ(after.schedulePaymentWeeks->value(QStringLiteral("installment-phone-2025-01")),
              (QList<QString>{"2025-01-w3", "2025-01-w4"}));
    EXPECT_EQ(after.schedulePaidIds->size(), 4);
    // Two weeks of 250,000 are taken off, not the whole month. The 11.5 million left divided by 1
    // million rounds up to 12, so the number of months stays the same.
    EXPECT_EQ(after.remainingBalance, 11'500'000);
    EXPECT_EQ(after.remainingMonths, 12);
    ASSERT_EQ(paid->spendingEntries.size(), 1);
    EXPECT_EQ(paid->spendingEntries.first().amount, 500'000);

    // Unticking takes back weeks 3 and 4 only: the month shows unpaid with weeks 1 and 2 paid.
    const std::optional<AppData> unpaid = toggle(*paid, monthRow(*paid, 1));
    ASSERT_TRUE(unpaid);
    // The weeks come from the note of the tick, which holds weeks 3 and 4. Clearing the month by
    // its ids would also lose the two that were paid before.
    EXPECT_EQ(unpaid->installments.first().schedulePaidIds, i.schedulePaidIds);
    EXPECT_EQ(unpaid->installments.first().remainingBalance, 12'000'000);
    EXPECT_FALSE(monthRow(*unpaid, 1).paid);
    EXPECT_TRUE(unpaid->spendingEntries.isEmpty());

    // A month paid by other means (no note of the tick, and a week listed twice): every listed
    // week of it goes, each once, and any record with the key.
    AppData listed = d;
    // No note exists here, so the month's own week ids decide what goes. Four different weeks of
    // 250,000 bring the balance from 11 to 12 million, which is also the total it may not pass,
    // and the February week stays listed.
    listed.installments[0].schedulePaidIds =
        QList<QString>{"2025-01-w1", "2025-01-w2", "2025-01-w3", "2025-01-w4", "2025-01-w4", "2025-02-w1"};
    listed.installments[0].remainingBalance = 11'000'000;
    SpendingEntry byHand;
    byHand.id = QStringLiteral("installment-phone-m1");  // as ticks wrote it when keys named positions
    byHand.date = QStringLiteral("2025-01-10");
    listed.spendingEntries = {byHand};
    const std::optional<AppData> cleared = toggle(listed, monthRow(listed, 1));
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->installments.first().schedulePaidIds, QList<QString>{"2025-02-w1"});
    EXPECT_EQ(cleared->installments.first().remainingBalance, 12'000'000);
    EXPECT_TRUE(cleared->spendingEntries.isEmpty());
}

TEST(InstallmentPayment, BalanceBoundsAndWhatChangesNothing)
{
    // The last month's tick with less left than it is due: 0 left, 0 months.
    AppData nearlyDone;
    // Of the 3 million, 2.6 million is paid, which covers two whole months and leaves the third
    // open. Taking its 1 million from the 400,000 left would go below zero, so the balance stops
    // at 0.
    nearlyDone.installments = {plan(3'000'000, 400'000, 1'000'000)};
    const loans::InstallmentMonthlyRow third = monthRow(nearlyDone, 3);  // months 1 and 2 are implied
    ASSERT_FALSE(third.paid);
    const std::optional<AppData> done = toggle(nearlyDone, third);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->installments.first().remainingBalance, 0);
    EXPECT_EQ(done->installments.first().remainingMonths, 0);

    // Unticking with the balance already at the total leaves it there.
    AppData atTotal;
    atTotal.installments = {plan(2'000'000, 2'000'000, 1'000'000)};
    // The month is listed as paid although the balance was never lowered. Giving back 1 million
    // would make 3 million, above the total, so the balance stays at 2 million.
    atTotal.installments[0].schedulePaidIds = QList<QString>{"2025-01-w1", "2025-01-w2", "2025-01-w3", "2025-01-w4"};
    const std::optional<AppData> stillTotal = toggle(atTotal, monthRow(atTotal, 1));
    ASSERT_TRUE(stillTotal);
    EXPECT_EQ(stillTotal->installments.first().remainingBalance, 2'000'000);

    // Remaining months divide by the monthly amount, or by 1 when it is below 1.
    for (const auto& [monthly, months] : {std::pair{4.0, 2}, {0.5, 10}}) {
        AppData d;
        d.installments = {plan(10, 10, monthly)};
        const std::optional<AppData> paid = toggle(d, monthRow(d, 1));
        ASSERT_TRUE(paid);
        EXPECT_EQ(paid->installments.first().remainingMonths, months);  // ceil(6 / 4), ceil(9.5 / 1)
    }

    // Implied months, other plans and unknown months change nothing, and say so.
    AppData implied;
    implied.installments = {plan(12'000'000, 9'000'000, 1'000'000)};
    const auto rows = Schedule::installmentMonthlyRows(implied.installments.first(), kClock);
    ASSERT_TRUE(rows[0].impliedPaid);
    // An implied month follows from the balance and has no listed weeks or record, so there is
    // nothing that an untick could take back.
    EXPECT_EQ(toggle(implied, rows[0]), std::nullopt);
    loans::InstallmentMonthlyRow shownUnpaid = rows[0];
    // The same month, now claimed to be unpaid: the row disagrees with the document, which shows
    // it paid, and so the tick is refused.
    shownUnpaid.paid = false;
    EXPECT_EQ(toggle(implied, shownUnpaid), std::nullopt);
    EXPECT_EQ(Schedule::setInstallmentRowsPaid(rows[5], QStringLiteral("other"), implied, kStamp, {}, kClock), std::nullopt);
    loans::InstallmentMonthlyRow unknown = rows[5];
    // The plan has twelve months, so no row with this id is found, even though the other fields of
    // the row are those of a real month.
    unknown.id = QStringLiteral("m99");
    EXPECT_EQ(toggle(implied, unknown), std::nullopt);
}

TEST(InstallmentRemoval, ThePlanGoesWithExactlyItsPaymentRecords)
{
    // In these cases a record belongs to plan A when its whole id is the prefix, the plan's id,
    // then -m and digits to the end. Testing just the start would also take the records of plans
    // A-1 and A-m1.
    const QList<std::pair<const char*, bool>> ids{
        {"installment-A-m1", true},
        {"installment-A-m12", true},
        {"installment-A-1-m1", false},   // plan "A-1"
        {"installment-A-m1-m2", false},  // plan "A-m1"
        {"installment-A-mx", false},
        {"installment-A-m", false},
        {"installment-AB-m1", false},
        {"x-installment-A-m1", false},
    };
    AppData d;
    Installment a = plan(1, 1, 1);
    a.id = QStringLiteral("A");
    Installment other = a;
    other.id = QStringLiteral("A-1");
    d.installments = {a, other};
    CreditLine card = testdocs::line(QStringLiteral("card"));
    const CreditLine quiet = testdocs::line(QStringLiteral("quiet"), CreditLineType::creditCard, 0,
                                            {testdocs::tx(QStringLiteral("t"), QStringLiteral("2025-01-01"), 1)});
    // Every id is put in both places, as a manual entry and on the card, so the count is 2 for a
    // kept record and 0 for a removed one; a removal that covers one place shows as 1.
    for (const auto& [id, _] : ids) {
        SpendingEntry e;
        e.id = QLatin1String(id);
        d.spendingEntries.append(e);
        card.transactions.append(testdocs::tx(QLatin1String(id), QStringLiteral("2025-01-01"), 1));
    }
    d.creditLines = {card, quiet};

    const std::optional<AppData> out = Schedule::removingInstallmentPlan(d, QStringLiteral("A"));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->installments.size(), 1);
    EXPECT_EQ(out->installments.first().id, QStringLiteral("A-1"));
    for (const auto& [id, removed] : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(recordsWithId(*out, QLatin1String(id)), removed ? 0 : 2);
    }
    // A card without records of the plan must keep sharing its list with the input document.
    // Writing to the lists of all cards would give equal contents but copy the data, and this
    // check would fail.
    EXPECT_TRUE(out->creditLines[1].transactions.isSharedWith(d.creditLines[1].transactions));

    // Deleted twice: nothing to do, and reported so. Records left without their plan still go.
    EXPECT_EQ(Schedule::removingInstallmentPlan(*out, QStringLiteral("A")), std::nullopt);
    AppData orphaned = d;
    // Takes out plan A and leaves its records behind. The removal then has no plan to delete but
    // still returns a document, because records were cleared.
    orphaned.installments.removeFirst();
    const std::optional<AppData> cleaned = Schedule::removingInstallmentPlan(orphaned, QStringLiteral("A"));
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(cleaned->spendingEntries, out->spendingEntries);
}

}  // namespace installmentScheduleTest
