/*
 * Pins down the figures and labels a mortgage's detail view shows: percent repaid, the interest
 * period listed, the next unpaid row, the period and prepayment lines, and the pill on a payment
 * row. The small builders set only the fields a test needs and leave the others at their defaults.
 * Where a result depends on the current day, 15 June 2025 is passed in, as a fixed clock or as an
 * equal date, so no expectation depends on when the suite runs.
 */
#include "model/loans/LoanRowPill.h"
#include "model/loans/MortgageDetailFigures.h"

#include <gtest/gtest.h>

namespace mortgageDetailFiguresTest {

using namespace pennrook::model;
namespace Figures = pennrook::model::loans;
using Row = loans::MortgageMonthlyRow;

namespace {

const calendar::Clock kFiguresClock = calendar::Clock::atDay(QDate(2025, 6, 15));

Mortgage loanOf(double original, double remaining)
{
    Mortgage m;
    m.originalLoan = original;
    m.remainingBalance = remaining;
    return m;
}

Row figuresRow(qint64 month, qint64 period, const char* date, bool paid)
{
    Row r;
    r.id = QStringLiteral("m%1").arg(month);
    r.month = month;
    r.periodIndex = period;
    r.date = QLatin1String(date);
    r.paid = paid;
    return r;
}

}  // namespace

TEST(MortgageFigures, CardAndDetailPercentages)
{
    struct Case {
        double original, remaining, cardProgress;
        qint64 cardPercent, detailPercent;
    };
    // Progress is 1 - remaining / original and is not clamped: 900 million left of 800 million
    // gives -0.125. Only the whole percent is held to 0..100. An original loan of 0 gives 0
    // instead of a division by zero. The last row fixes the rounding: 12.5 becomes 13, where
    // rounding halves to even would give 12.
    const Case cases[] = {
        {800'000'000, 500'000'000, 0.375, 38, 38},
        {800'000'000, 799'000'000, 0.00125, 0, 0},
        {800'000'000, 900'000'000, -0.125, 0, 0},
        {800'000'000, -100, 1.000000125, 100, 100},
        {0, 5, 0, 0, 0},
        {1000, 875, 0.125, 13, 13},
    };
    for (const Case& c : cases) {
        const Mortgage m = loanOf(c.original, c.remaining);
        EXPECT_NEAR(Figures::mortgageCardProgress(m), c.cardProgress, 1e-12) << c.remaining;
        EXPECT_EQ(Figures::mortgageCardPercentPaid(m), c.cardPercent) << c.remaining;
        EXPECT_EQ(Figures::mortgageWholePercent(Figures::mortgageRepaidProgress(m)), c.detailPercent) << c.remaining;
    }
    // The smallest progress shown as 1%: 0.5 rounds up, while 0.49 still shows 0.
    EXPECT_EQ(Figures::mortgageWholePercent(0.005), 1);
    EXPECT_EQ(Figures::mortgageWholePercent(0.0049), 0);
}

TEST(MortgageFigures, ActivePeriodPinningAndTheNextRow)
{
    // Each period has two rows. The June row, the month of the fixed clock, lies in period 0, so
    // that period is listed when nothing is pinned.
    const QList<Row> rows{figuresRow(1, 0, "2025-05-25", true), figuresRow(2, 0, "2025-06-25", false),
                          figuresRow(3, 1, "2025-07-25", false), figuresRow(4, 1, "2025-08-25", false)};
    const QDate today = kFiguresClock.today();
    EXPECT_EQ(Figures::listedPeriodIndex(rows, std::nullopt, today), 0);
    EXPECT_EQ(Figures::listedPeriodIndex(rows, 1, today), 1);
    EXPECT_EQ(Figures::listedPeriodIndex(rows, 5, today), 0);  // a pin without rows is ignored
    // Tapping the current month's period unpins; another period pins.
    EXPECT_EQ(Figures::selectingMortgagePeriod(rows, 0, today), std::nullopt);
    EXPECT_EQ(Figures::selectingMortgagePeriod(rows, 1, today), 1);
    EXPECT_EQ(Figures::nextMortgageRow(rows)->id, QStringLiteral("m2"));
    EXPECT_EQ(Figures::mortgagePeriodRows(rows, 1).size(), 2);
    EXPECT_TRUE(Figures::mortgagePeriodRows(rows, std::nullopt).isEmpty());
    // The result is a position within the rows passed in, not a month number: m1 at position 0 is
    // paid, so m2 at position 1 is the answer.
    EXPECT_EQ(Figures::firstUnpaidMortgageRow(Figures::mortgagePeriodRows(rows, 0)), 1);
}

TEST(MortgageFigures, InterestPeriodLines)
{
    MortgageSchedule s;
    s.startDate = QStringLiteral("2024-01-10");
    s.bankDueDay = 10;
    // Without an explicit rate type the kind is read from the name, ignoring case; a name that
    // tells neither, such as "Promo", is shown as a plain label. The last period has its type set,
    // so its name does not matter.
    s.periods = {{QStringLiteral("Promo"), 12, 3, 1, std::nullopt},
                 {QStringLiteral("Floating 2026"), 24, 9, 1, std::nullopt},
                 {QStringLiteral("FIXED 3y"), 36, 7, 1, std::nullopt},
                 {QStringLiteral("Later"), 12, 10, 1, MortgageRateType::floating}};
    QList<Row> rows;
    // All rows belong to period 0, five of them paid, so the other periods have no rows to count.
    for (int m = 1; m <= 12; ++m) rows.append(figuresRow(m, 0, "2024-01-10", m <= 5));
    const auto lines = Figures::mortgagePeriodLines(s, rows, QStringLiteral("2025-06-15"));
    ASSERT_EQ(lines.size(), 4);
    using TypeText = Figures::MortgagePeriodLine::TypeText;
    EXPECT_EQ(lines[0].typeText, TypeText::label);
    EXPECT_EQ(lines[1].typeText, TypeText::floating);
    EXPECT_EQ(lines[2].typeText, TypeText::fixed);
    // Periods follow one another by their month counts: 12 months from 2024-01-10 end with
    // 2024-12-10, so the second begins on 2025-01-10, and its 24th due date is 2026-12-10.
    EXPECT_EQ(lines[1].fromKey, QStringLiteral("2025-01-10"));
    EXPECT_EQ(lines[1].toKey, QStringLiteral("2026-12-10"));
    EXPECT_EQ(lines[0].paid, 5);
    EXPECT_EQ(lines[0].total, 12);
    // 5 of 12 is 41.67%, rounded to 42.
    EXPECT_EQ(lines[0].percent, 42);
    EXPECT_FALSE(lines[1].projection);  // already begun
    EXPECT_FALSE(lines[2].projection);  // fixed
    EXPECT_TRUE(lines[3].projection);   // floating, still ahead
    // No rows at all for this period must give 0, not a division by zero.
    EXPECT_EQ(lines[3].percent, 0);
}

TEST(MortgageFigures, PrepaymentHistoryOrderAndLocks)
{
    Mortgage m = loanOf(10'000'000, 9'000'000);
    MortgagePrepayment march{QStringLiteral("a"), QStringLiteral("2024-03-01")};
    MortgagePrepayment may{QStringLiteral("b"), QStringLiteral("2024-05-10")};
    // Stored oldest first; the lines come back newest first, so may is expected at index 0.
    m.prepayments = QList<MortgagePrepayment>{march, may};
    m.schedule = MortgageSchedule{};
    m.schedule->startDate = QStringLiteral("2024-01-05");
    m.schedule->bankDueDay = 5;
    // A prepayment is locked once an instalment due after its date is paid. With month 4 paid, 1
    // March lies before 5 April and is locked; with only month 2 paid, it lies after 5 February
    // and stays open.
    for (const auto& [paid, lockedMarch] : {std::pair{"p0-m4-w1", true}, {"p0-m2-w1", false}}) {
        m.schedule->paidIds = {QLatin1String(paid)};  // month 4 is due 2024-04-05, month 2 2024-02-05
        const auto lines = Figures::mortgagePrepaymentLines(m, kFiguresClock);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0].prepayment.id, QStringLiteral("b"));
        EXPECT_FALSE(lines[0].locked);
        EXPECT_EQ(lines[1].locked, lockedMarch) << paid;
    }
    m.schedule->paidIds = {QStringLiteral("p0-m1-w1")};
    m.prepayments = QList<MortgagePrepayment>{MortgagePrepayment{QStringLiteral("c"), QStringLiteral("2024-01-05")}};
    EXPECT_FALSE(Figures::mortgagePrepaymentLines(m, kFiguresClock).first().locked);  // on the lock day itself
}

TEST(LoanRowPill, PaidBeforeDueBeforeNext)
{
    using Tone = loans::LoanRowPillLook::Tone;
    const auto en = pennrook::locale::AppLanguage::en;
    struct Case {
        bool paid;
        const char* date;
        bool next, implied;
        std::optional<Tone> tone;
        const char* text;
    };
    // The rows follow the precedence: paid wins over everything, then overdue or due today, then
    // next. A paid row that is only implied gets the neutral tone. A date that cannot be parsed is
    // neither overdue nor due, so only the next flag can still give it a pill.
    const Case cases[] = {
        {true, "2025-06-10", true, false, Tone::success, "Paid"},
        {true, "2025-06-10", false, true, Tone::neutral, "Paid"},
        {false, "2025-06-14", true, false, Tone::danger, "Overdue"},
        {false, "2025-06-15", false, false, Tone::danger, "Due today"},
        {false, "2025-06-22", true, false, Tone::accent, "Next payment"},
        {false, "2025-06-22", false, false, std::nullopt, ""},
        {false, "not a day", false, false, std::nullopt, ""},
        {false, "not a day", true, false, Tone::accent, "Next payment"},
    };
    for (const Case& c : cases) {
        const auto pill = loans::loanRowPill(c.paid, QLatin1String(c.date), c.next, c.implied, en, kFiguresClock);
        // Presence is compared first, so both optionals are known to hold a value when they are
        // read below.
        ASSERT_EQ(pill.has_value(), c.tone.has_value()) << c.date;
        if (!pill) continue;
        EXPECT_EQ(pill->tone, *c.tone) << c.date;
        EXPECT_EQ(pill->text, QLatin1String(c.text)) << c.date;
    }
}

}  // namespace mortgageDetailFiguresTest
