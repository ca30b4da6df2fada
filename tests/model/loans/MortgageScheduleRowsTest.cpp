/*
 * Exercises the mortgage schedule from its rebuild to what is read off it: monthly rows, opening
 * balance, paid weeks, active tier and next payment. Most tests build a schedule from rate tiers,
 * put it into a mortgage and derive rows from that. Paid weeks are ids of the form "p0-m1-w2", for
 * tier index, month and week; months are counted from 1 across the whole loan and do not restart
 * with a tier. The expected figures are whole amounts worked by hand, so a change in rounding or
 * in the order of steps shows up as a different number.
 */
#include "model/loans/MortgageScheduleRows.h"
#include "model/calendar/DueDates.h"

#include <gtest/gtest.h>

namespace mortgageScheduleRowsTest {

using namespace pennrook::model;
namespace Rows = pennrook::model::loans;

namespace {

// A fixed day keeps the results independent of when the tests run. It matters where the current
// month is a fallback, as with the start date "soon", which gives June 2025.
const calendar::Clock fixedClock = calendar::Clock::atDay(QDate(2025, 6, 15), QTimeZone("Asia/Jakarta"));

// The rate is a yearly percentage and the amount a monthly instalment: 6 on a balance of 500 is
// 2.5 of interest a month.
MortgageSchedulePeriod tier(const char* label, qint64 months, double rate, double amount,
                            std::optional<MortgageRateType> type = MortgageRateType::fixed)
{
    return {QLatin1String(label), months, rate, amount, type};
}

// The id is made from the date, so two prepayments of one day would share an id.
MortgagePrepayment prepayment(const char* date, double principal,
                              MortgagePrepaymentEffect effect = MortgagePrepaymentEffect::shorterTerm,
                              std::optional<double> revised = std::nullopt)
{
    MortgagePrepayment p;
    p.id = QStringLiteral("pp-") + QLatin1String(date);
    p.date = QLatin1String(date);
    p.principal = principal;
    p.effect = effect;
    p.revisedMonthlyAmount = revised;
    return p;
}

// The rebuild takes the paid ids before the prepayments, the reverse of this helper's order.
MortgageSchedule build(const QList<MortgageSchedulePeriod>& tiers, double loan,
                       const QList<MortgagePrepayment>& prepayments = {}, const QList<QString>& paid = {},
                       const std::optional<MortgageSchedule>& current = std::nullopt,
                       const char* start = "2024-01-15", qint64 dueDay = 15)
{
    return Rows::rebuildMortgageSchedule(QLatin1String(start), dueDay, tiers, paid, prepayments, current, loan, fixedClock);
}

// The balance owed equals the loan even when a test adds paid weeks or prepayments. The opening
// balance is capped at the original loan, so the rows of such a mortgage still start from the full
// loan.
Mortgage mortgageWith(const MortgageSchedule& schedule, double loan, const QList<MortgagePrepayment>& prepayments = {})
{
    Mortgage m;
    m.id = QStringLiteral("M");
    m.originalLoan = loan;
    m.remainingBalance = loan;
    m.schedule = schedule;
    if (!prepayments.isEmpty()) m.prepayments = prepayments;
    return m;
}

// Each pair is principal first, then interest, the layout of an amortization entry.
QList<QList<double>> pairs(std::initializer_list<std::pair<double, double>> list)
{
    QList<QList<double>> out;
    for (auto [p, i] : list) out.append({p, i});
    return out;
}

}  // namespace

TEST(MortgageScheduleRebuild, WorkedExampleAndPayOff)
{
    const MortgageSchedule s = build({tier("Fixed", 8, 6, 100)}, 500);
    // Interest is rounded to a whole amount and principal is the rest of the instalment: 500 at
    // 0.5% is 2.5, so 3 and 97; the remaining 403 gives 2.015, so 2 and 98. In month 6 just 9 is
    // owed, so principal stops at 9. The two months after that stay in the list as zeros, which
    // keeps an index equal to its month.
    EXPECT_EQ(s.amortization, pairs({{97, 3}, {98, 2}, {98, 2}, {99, 1}, {99, 1}, {9, 0}, {0, 0}, {0, 0}}));
    ASSERT_EQ(s.dates.size(), 8);
    // A month has four weekly dates, seven days apart from the due date, and the last may fall in
    // the next month.
    EXPECT_EQ(s.dates[0], (QList<QString>{"2024-01-15", "2024-01-22", "2024-01-29", "2024-02-05"}));
    EXPECT_TRUE(s.paidIds.isEmpty());
    EXPECT_TRUE(build({}, 500).amortization.isEmpty());

    // The paid-off months give no rows but still count.
    const QList<Rows::MortgageMonthlyRow> rows = Rows::mortgageMonthlyRows(mortgageWith(s, 500), fixedClock);
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[5].id, "m6");
    EXPECT_EQ(rows[5].balance, 0);
    EXPECT_EQ(rows[0].amount, 100);
    EXPECT_EQ(rows[0].balance, 403);
}

TEST(MortgageScheduleRebuild, DueDatesFollowTheBankDay)
{
    const MortgageSchedule s = build({tier("A", 13, 0, 1)}, 100, {}, {}, std::nullopt, "2024-01-02", 31);
    // The start date gives the month and the bank day gives the day. Day 31 becomes 29 in February
    // 2024 and is 31 again in March, so each month must be worked out from the bank day and not
    // from the previous date.
    EXPECT_EQ(s.dates[0][0], "2024-01-31");
    EXPECT_EQ(s.dates[1][0], "2024-02-29");
    EXPECT_EQ(s.dates[2][0], "2024-03-31");
    EXPECT_EQ(s.dates[12][0], "2025-01-31");
    // The month number counts from 1, so month 3 of a November start is January of the next year.
    EXPECT_EQ(Rows::mortgageDueDate(QStringLiteral("2024-11-03"), 15, 3, fixedClock), "2025-01-15");
    // A start date that does not parse starts the schedule in the current month.
    EXPECT_EQ(build({tier("A", 1, 0, 1)}, 100, {}, {}, std::nullopt, "soon", 20).dates[0][0], "2025-06-20");
}

TEST(MortgageScheduleRebuild, Prepayments)
{
    // On the first due date: applied after month 1. Before it: applied before month 1.
    const auto onDue = build({tier("A", 3, 0, 100)}, 1000, {prepayment("2024-01-15", 500)});
    // Month 1 leaves 900 and the prepayment then leaves 400, enough for two more full payments.
    // Applied first or last, the 500 would give the same figures here; the next case shows the
    // order.
    EXPECT_EQ(onDue.amortization, pairs({{100, 0}, {100, 0}, {100, 0}}));
    const auto before = build({tier("A", 3, 0, 100)}, 150, {prepayment("2024-01-10", 100)});
    // 150 less 100 leaves 50 before the first payment, so month 1 pays 50 instead of 100.
    EXPECT_EQ(before.amortization, pairs({{50, 0}, {0, 0}, {0, 0}}));
    const auto after = build({tier("A", 3, 0, 100)}, 150, {prepayment("2024-03-15", 100)});
    // The loan is paid off in month 2, so a prepayment on month 3's due date has nothing left to
    // reduce.
    EXPECT_EQ(after.amortization, pairs({{100, 0}, {50, 0}, {0, 0}}));

    // A lower payment carries into a following tier with the same terms and stops at one that differs.
    const auto lower = build({tier("A", 2, 0, 100), tier("A", 2, 0, 100), tier("B", 2, 0, 100)}, 10000,
                             {prepayment("2024-01-20", 0, MortgagePrepaymentEffect::lowerPayment, 40)});
    // The 20 January prepayment falls after month 1's due date, so 40 applies from month 2. Tier B
    // has the same rate, amount and type as A; its label alone makes it different and brings back
    // 100.
    EXPECT_EQ(lower.amortization, pairs({{100, 0}, {40, 0}, {40, 0}, {40, 0}, {100, 0}, {100, 0}}));
    // Without a revised amount it cancels the earlier override.
    const auto cancel = build({tier("A", 4, 0, 100)}, 10000,
                              {prepayment("2024-01-20", 0, MortgagePrepaymentEffect::lowerPayment, 40),
                               prepayment("2024-02-20", 0, MortgagePrepaymentEffect::lowerPayment)});
    EXPECT_EQ(cancel.amortization, pairs({{100, 0}, {40, 0}, {100, 0}, {100, 0}}));
    // An instalment below the interest pays no principal.
    EXPECT_EQ(build({tier("A", 1, 12, 5)}, 1000).amortization, pairs({{0, 10}}));
}

TEST(MortgageScheduleRebuild, PaidMonthsKeepTheirFiguresAndIds)
{
    MortgageSchedule current = build({tier("A", 3, 6, 100)}, 500);
    // A figure the rebuild would not compute itself (it gives 97 and 3) shows whether the stored
    // month was kept. One paid week is enough to hold the whole month.
    current.amortization[0] = {200, 7};
    const auto s = build({tier("A", 3, 6, 100)}, 500, {}, {QStringLiteral("p0-m1-w2")}, current);
    EXPECT_EQ(s.amortization[0], (QList<double>{200, 7}));
    EXPECT_EQ(s.amortization[1], (QList<double>{98, 2}));  // computed from the balance of 300

    // The first two ids name the same month and week under different tiers, so both become
    // "p0-m5-w2" and merge into one. Month 99 lies past the ten months and "junk" does not parse,
    // so both are dropped.
    const auto moved = build({tier("A", 10, 0, 1)}, 100, {},
                             {QStringLiteral("p3-m5-w2"), QStringLiteral("p1-m5-w2"), QStringLiteral("p0-m99-w1"),
                              QStringLiteral("junk")});
    EXPECT_EQ(moved.paidIds, QList<QString>{"p0-m5-w2"});
    const auto twoTiers = build({tier("A", 4, 0, 1), tier("B", 4, 0, 1)}, 100, {},
                                {QStringLiteral("p0-m6-w1"), QStringLiteral("p0-m6-w3")});
    // Tier A covers months 1 to 4, so month 6 belongs to tier B and the index is rewritten while
    // month and week stay.
    EXPECT_EQ(twoTiers.paidIds, (QList<QString>{"p1-m6-w1", "p1-m6-w3"}));
}

TEST(MortgageScheduleRebuild, SyncedTiersCannotHangTheRebuild)
{
    // The first tier alone uses up the bound, so "More" gets no months. Adding the two lengths
    // before limiting them would overflow.
    const auto s = build({tier("Huge", std::numeric_limits<qint64>::max(), 5, 100), tier("More", 500, 5, 100)}, 1e6);
    EXPECT_EQ(s.amortization.size(), Rows::maxMortgageMonths);
    Mortgage m = mortgageWith(s, 1e6);
    EXPECT_LE(Rows::mortgageMonthlyRows(m, fixedClock).size(), Rows::maxMortgageMonths);
    MortgageSchedule paid = s;
    // A paid month far beyond the tiers counts as changed, because no tier there can confirm its
    // terms.
    paid.paidIds = {QStringLiteral("p0-m999999999999-w1")};
    EXPECT_FALSE(Rows::paidMortgageMonthsUnchanged(s.periods, paid));

    // Tier lengths are bounded once, before any walk: below one month holds none (a negative tier
    // cannot pull later months back), and nothing past the bound is looked at.
    QList<MortgageSchedulePeriod> odd{tier("A", 5, 0, 1), tier("Neg", -3, 0, 1), tier("B", 1, 0, 1)};
    EXPECT_EQ(Rows::mortgageTierMonths(odd), (QList<qint64>{5, 0, 1}));
    QList<MortgageSchedulePeriod> many(100'000, tier("Zero", 0, 0, 1));
    many.prepend(tier("All", Rows::maxMortgageMonths, 0, 1));
    // The result ends with the tier that reaches the bound, so the 100,000 empty tiers behind it
    // add no entries.
    EXPECT_EQ(Rows::mortgageTierMonths(many), QList<qint64>{Rows::maxMortgageMonths});
    MortgageSchedule sixth = build(odd, 100);
    sixth.paidIds = {QStringLiteral("p2-m6-w1")};
    EXPECT_TRUE(Rows::paidMortgageMonthsUnchanged(odd, sixth));  // month 6 lies in tier B, as the rebuild puts it
    QList<MortgageSchedulePeriod> changedB = odd;
    changedB[2].rate = 1;
    EXPECT_FALSE(Rows::paidMortgageMonthsUnchanged(changedB, sixth));
    MortgageSchedule longPaid = build(many, 1e6);
    longPaid.paidIds = {QStringLiteral("p0-m1200-w1")};
    EXPECT_TRUE(Rows::paidMortgageMonthsUnchanged(many, longPaid));
}

TEST(MortgageScheduleRows, BalancesAndPrepayments)
{
    MortgageSchedule s = build({tier("A", 4, 0, 100)}, 400);
    // before the first due date; on month 2's due date; on month 3's (no-row) due date
    s.amortization[2] = {0, 0};
    const QList<MortgagePrepayment> pre = {prepayment("2024-01-01", 10), prepayment("2024-02-15", 20),
                                           prepayment("2024-03-15", 500)};
    const auto rows = Rows::mortgageMonthlyRows(mortgageWith(s, 400, pre), fixedClock);
    ASSERT_EQ(rows.size(), 3);
    // 400 less the early 10 less month 1's 100. Month 2 takes 100 and then 20, leaving 170. Month
    // 3 pays nothing but loses the 500, giving -330, and month 4's 100 makes it -430. The negative
    // value is carried along and is raised to 0 just for display.
    EXPECT_EQ(rows[0].balance, 290);
    EXPECT_EQ(rows[1].balance, 170);
    EXPECT_EQ(rows[2].id, "m4");
    EXPECT_EQ(rows[2].balance, 0);  // -430, shown as 0
}

// Where a schedule starts: what is owed now with what its paid weeks and the extra payments took
// off put back, never above what was borrowed.
TEST(MortgageScheduleRows, OpeningBalanceIsWhatWasOwedWhenTheScheduleStarted)
{
    // 101 does not divide by four: the weekly shares are 25, 25, 25 and 26, so week 1 puts back 25
    // and a full month 101.
    const MortgageSchedule twoMonths = build({tier("A", 2, 0, 101)}, 450);  // 101 of principal a month
    struct Case {
        const char* name;
        double original;
        double remaining;
        QList<QString> paid;
        QList<MortgagePrepayment> prepayments;
        double opening;
    };
    // The opening is the remaining balance plus paid principal plus prepayments, capped at the
    // original: 349 + 101, 425 + 25 and 400 + 50 each give 450, while 600 is cut to 500. An
    // original of 0 means no cap, or the opening would be 0.
    const Case cases[] = {
        {"followed from its first installment", 500, 500, {}, {}, 500},
        {"entered part-way through", 500, 450, {}, {}, 450},
        {"a paid month put back", 500, 349, Rows::mortgageWeekIds(0, 1), {}, 450},
        {"a paid week put back, counted once whatever its tier", 500, 425,
         {QStringLiteral("p0-m2-w1"), QStringLiteral("p3-m2-w1")}, {}, 450},
        {"an extra payment put back", 500, 400, {}, {prepayment("2024-03-01", 50)}, 450},
        {"never above what was borrowed", 500, 600, {}, {}, 500},
        {"no original loan recorded", 0, 300, {}, {}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MortgageSchedule s = twoMonths;
        s.paidIds = c.paid;
        Mortgage m = mortgageWith(s, c.original, c.prepayments);
        m.remainingBalance = c.remaining;
        EXPECT_EQ(Rows::mortgageOpeningBalance(m), c.opening);
        // The one prepayment here is dated after both due dates, so the first row loses month 1's
        // principal and nothing else.
        EXPECT_EQ(Rows::mortgageMonthlyRows(m, fixedClock)[0].balance, c.opening - 101);  // the rows run from there
    }
}

TEST(MortgageScheduleRows, PaidWeeks)
{
    MortgageSchedule s = build({tier("A", 2, 0, 101)}, 1000);
    // Month 1 has one week paid and month 2 has four. A row counts as paid when its four weeks
    // are.
    s.paidIds = {QStringLiteral("p0-m1-w1"), QStringLiteral("p0-m2-w1"), QStringLiteral("p0-m2-w2"),
                 QStringLiteral("p0-m2-w3"), QStringLiteral("p0-m2-w4")};
    auto rows = Rows::mortgageMonthlyRows(mortgageWith(s, 1000), fixedClock);
    EXPECT_FALSE(rows[0].paid);
    EXPECT_TRUE(rows[1].paid);

    const auto mark = Rows::setMortgageRowPaid(true, rows[0], s.paidIds);
    // The change is what to add to the remaining balance, so marking as paid is negative and
    // unmarking positive. Week 1's 25 has already come off, which leaves 101 - 25 = 76.
    EXPECT_EQ(mark.principalChange, -76);  // shares 25, 25, 25, 26; week 1 already paid
    EXPECT_TRUE(mark.paidIds.contains(QStringLiteral("p0-m1-w4")));
    EXPECT_TRUE(std::is_sorted(mark.paidIds.begin(), mark.paidIds.end()));

    Rows::MortgageMonthlyRow ten = rows[1];
    ten.principal = 10;
    EXPECT_EQ(Rows::setMortgageRowPaid(false, ten, s.paidIds).principalChange, 10);  // 2, 2, 2 and 4
    // Ids of another tier do not make a row paid.
    s.paidIds = Rows::mortgageWeekIds(1, 1);
    EXPECT_FALSE(Rows::mortgageMonthlyRows(mortgageWith(s, 1000), fixedClock)[0].paid);
}

TEST(MortgageScheduleRows, LastPaidMonthAndPaidTerms)
{
    MortgageSchedule s = build({tier("Fixed", 12, 5, 100), tier("Floating", 12, 7, 120, std::nullopt)}, 1000);
    // The second id has the higher tier but the lower month. Months are numbered across the loan,
    // so the last paid month is 12, not 9 and not 12 + 9.
    s.paidIds = {QStringLiteral("p0-m12-w1"), QStringLiteral("p1-m9-w4")};
    EXPECT_EQ(Rows::lastPaidMortgageMonth(s), 12);
    EXPECT_EQ(Rows::lastPaidMortgageMonthDate(s, fixedClock), std::optional<QString>("2024-12-15"));
    MortgageSchedule odd = s;
    // An id without its week part is not counted, and 0 stands for no paid month.
    odd.paidIds = {QStringLiteral("p0-m7")};
    EXPECT_EQ(Rows::lastPaidMortgageMonth(odd), 0);
    MortgageSchedule unparsed = s;
    unparsed.startDate = QStringLiteral("later");
    EXPECT_EQ(Rows::lastPaidMortgageMonthDate(unparsed, fixedClock), std::nullopt);

    const auto same = s.periods;
    EXPECT_TRUE(Rows::paidMortgageMonthsUnchanged(same, s));
    auto laterChange = same;
    laterChange[1].rate = 9;  // month 13 on: after the last paid month
    s.paidIds = {QStringLiteral("p0-m12-w1")};
    EXPECT_TRUE(Rows::paidMortgageMonthsUnchanged(laterChange, s));
    auto rateChange = same;
    rateChange[0].rate = 6;
    EXPECT_FALSE(Rows::paidMortgageMonthsUnchanged(rateChange, s));
    auto noType = same;
    // A cleared type does not match the stored fixed type, even though the label is "Fixed", so
    // the paid months count as changed.
    noType[0].type.reset();
    EXPECT_FALSE(Rows::paidMortgageMonthsUnchanged(noType, s));
    // Six months of tiers do not reach paid month 12, so that month has lost its terms although
    // the tier itself looks the same.
    EXPECT_FALSE(Rows::paidMortgageMonthsUnchanged({tier("Fixed", 6, 5, 100)}, s));
    // A stored tier without a type reads as floating when its label says so.
    s.paidIds = {QStringLiteral("p1-m14-w1")};
    auto typed = same;
    // Month 14 is in the second tier, so its type is really compared: the stored one is unset and
    // is read from the label "Floating".
    typed[1].type = MortgageRateType::floating;
    EXPECT_TRUE(Rows::paidMortgageMonthsUnchanged(typed, s));
}

TEST(MortgageScheduleRows, ActiveTier)
{
    // Due dates are 1 March, 1 April and 1 May, one for each tier.
    const auto s = build({tier("A", 1, 0, 1), tier("B", 1, 0, 1), tier("C", 1, 0, 1)}, 100, {}, {}, std::nullopt,
                         "2025-03-01", 1);
    const auto rows = Rows::mortgageMonthlyRows(mortgageWith(s, 100), fixedClock);
    ASSERT_EQ(rows.size(), 3);
    // The active tier is that of the latest due date not after the day. 10 June is past the last
    // one and stays in tier 2, and 30 April is still in tier 1. A day before the first due date
    // gives tier 0, and no rows give no tier.
    EXPECT_EQ(Rows::mortgageActivePeriodIndex(rows, QDate(2025, 6, 10)), std::optional<qint64>(2));
    EXPECT_EQ(Rows::mortgageActivePeriodIndex(rows, QDate(2025, 4, 30)), std::optional<qint64>(1));
    EXPECT_EQ(Rows::mortgageActivePeriodIndex(rows, QDate(2025, 1, 10)), std::optional<qint64>(0));
    EXPECT_EQ(Rows::mortgageActivePeriodIndex({}, QDate(2025, 1, 10)), std::nullopt);
}

TEST(MortgageNextPayment, FromRowsThenRevisedInstalment)
{
    // At a zero rate the loan is two months of 4,000,000. With nothing paid the next amount comes
    // from the rows, and a weekly payer owes a quarter of the month.
    MortgageSchedule s = build({tier("A", 2, 0, 4'000'000)}, 8'000'000);
    Mortgage weekly = mortgageWith(s, 8'000'000);
    weekly.paymentFrequency = MortgagePaymentFrequency::weekly;
    EXPECT_EQ(loans::mortgageNextPaymentAmount(weekly, fixedClock), 1'000'000);

    // Paying both months leaves no unpaid row, so the amount must come from the revised or regular
    // instalment.
    s.paidIds = Rows::mortgageWeekIds(0, 1) + Rows::mortgageWeekIds(0, 2);
    Mortgage monthly = mortgageWith(s, 8'000'000);
    monthly.monthlyInstallment = 4'000'000;
    // The later date is listed first on purpose: the newest revision by date wins, 2,500,000, not
    // the last in the list.
    monthly.prepayments = QList<MortgagePrepayment>{
        prepayment("2024-06-01", 0, MortgagePrepaymentEffect::lowerPayment, 2'500'000),
        prepayment("2024-01-10", 0, MortgagePrepaymentEffect::lowerPayment, 3'000'000)};
    EXPECT_EQ(loans::mortgageNextPaymentAmount(monthly, fixedClock), 2'500'000);
    monthly.remainingBalance = 0;
    EXPECT_EQ(loans::mortgageNextPaymentAmount(monthly, fixedClock), 2'500'000);  // a revised amount stays
    monthly.prepayments.reset();
    // With the revisions gone and nothing owed the answer is 0, although a monthly instalment of
    // 4,000,000 is still recorded.
    EXPECT_EQ(loans::mortgageNextPaymentAmount(monthly, fixedClock), 0);

    Mortgage paidWeekly = monthly;
    paidWeekly.paymentFrequency = MortgagePaymentFrequency::weekly;
    paidWeekly.weeklyInstallment = 900'000;
    EXPECT_EQ(loans::mortgageNextPaymentAmount(paidWeekly, fixedClock), 0);
    // Any balance above 0 brings the weekly instalment back in full; it is not cut down to the 10
    // still owed.
    paidWeekly.remainingBalance = 10;
    EXPECT_EQ(loans::mortgageNextPaymentAmount(paidWeekly, fixedClock), 900'000);
}

}  // namespace mortgageScheduleRowsTest
